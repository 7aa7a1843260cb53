// zy2d-filedump: prints the program's own files as text and checks them with the program's
// readers. Exit code 0 when every file reads, 1 when one is refused (the reason is printed),
// 2 for a usage error.

#include "DumpFormat.h"
#include "app/core/FileException.h"
#include "platform/BoundedFileRead.h"
#include "shared/archive/ArchiveException.h"
#include "shared/archive/ArchiveFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The extension includes its dot. Only the argument is lowered, so the table has to hold
// lower-case extensions. The result points into the table, which must outlive its use.
const DumpFormat* FindFormat(const std::string& extension) {
    for (const DumpFormat& f : DumpFormats())
        if (Lower(extension) == f.extension) return &f;
    return nullptr;
}

void Usage(std::ostream& out) {
    out << "usage: zy2d-filedump [--format EXT] FILE...\n"
           "Prints each file as text and checks it with the program's reader.\n"
           "The format follows the file's extension unless --format gives one:\n";
    for (const DumpFormat& f : DumpFormats())
        out << "  " << f.extension << "  " << f.description << '\n';
}

std::string ReadFailure(const std::error_code& ec, const DumpFormat& format) {
    if (ec == std::errc::no_such_file_or_directory) return "no such file";
    if (ec == std::errc::is_a_directory) return "is a directory";
    if (ec == std::errc::permission_denied) return "permission denied";
    if (ec == platform::FileReadError::NotRegularFile) return "not a regular file (a device, FIFO or socket)";
    if (ec == platform::FileReadError::TooLarge)
        return "larger than any " + std::string(format.description) + " file (at most " +
               std::to_string(format.maxBytes) + " bytes)";
    // Any other error falls back to the system's own text.
    return "cannot read the file: " + ec.message();
}

// 0 read, 1 refused.
int DumpFile(const std::filesystem::path& path, const DumpFormat& format) {
    std::cout << "== " << path.string() << " (" << format.description << ")\n";
    zy::Archive ar = zy::Archive::ForStoring();
    std::error_code ec;
    if (!zy::ArchiveFile::Open(path, format.maxBytes, ar, ec)) {
        std::cout << "refused: " << ReadFailure(ec, format) << '\n';
        return 1;
    }
    // Taken before the dump, because Remaining() shrinks as the reader advances.
    const std::size_t size = ar.Remaining();
    // The dump is collected here first, so a refused file prints its reason and not half a record.
    std::ostringstream text;
    try {
        format.dump(ar, text);
    } catch (const zy::FileException& e) {
        std::cout << "refused: " << e.what() << " (the field ends at byte " << ar.Position() << ")\n";
        return 1;
    } catch (const zy::ArchiveException& e) {
        std::cout << "refused: " << e.what() << " (reading at byte " << ar.Position() << " of " << size
                  << ")\n";
        return 1;
    }
    std::cout << text.str();
    // Leftover bytes cause a warning only; the file still counts as read and returns 0.
    if (ar.Remaining() != 0)
        std::cout << "warning: " << ar.Remaining() << " bytes after the record (not read by the program)\n";
    std::cout << "ok: " << size << " bytes\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const DumpFormat* forced = nullptr;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            Usage(std::cout);
            return 0;
        }
        if (args[i] == "--format") {
            if (i + 1 >= args.size()) {
                Usage(std::cerr);
                return 2;
            }
            // The dot is optional: "xyz" becomes ".xyz". The increment steps over the value, so it
            // is not taken for a file name.
            std::string ext = args[++i];
            if (!ext.empty() && ext[0] != '.') ext = "." + ext;
            // Files are dumped after all arguments are parsed, so the format also applies to files
            // named before it, and the last of several wins.
            forced = FindFormat(ext);
            if (forced == nullptr) {
                std::cerr << "unknown format: " << args[i] << '\n';
                return 2;
            }
            continue;
        }
        files.push_back(args[i]);
    }
    if (files.empty()) {
        Usage(std::cerr);
        return 2;
    }
    int result = 0;
    for (const std::string& file : files) {
        const DumpFormat* format =
            forced ? forced : FindFormat(std::filesystem::path(file).extension().string());
        if (format == nullptr) {
            std::cout << "== " << file << "\nrefused: unknown extension (use --format)\n";
            result = 1;
            continue;
        }
        // The maximum keeps an earlier refusal: results 0, 1, 0 end as 1. The remaining files are
        // still dumped after a refusal.
        result = std::max(result, DumpFile(file, *format));
    }
    return result;
}
