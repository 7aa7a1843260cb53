/*
 * Builds, splits, checks and compares file names held as byte strings, with '/' as the folder
 * separator. The disk is consulted only to see whether a name is taken, and changed only by
 * RemoveFolderTree. MakeUniqueFileName counts a name up through NextBase until Exists finds it
 * free, and ExpandFileNamePattern fills in its markers before asking the same question. Disk
 * errors are not passed on to the callers.
 */
#include "app/core/FileNameHelpers.h"

#include "shared/archive/ArchiveTextCodec.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace zy {

namespace fs = std::filesystem;

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // A dangling link or an unreadable file still holds the name.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// The search resumes behind the inserted text, so a replacement is not itself expanded. `from`
// must not be empty: an empty string is found at every position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// Counts a trailing number up: "scan(3)" gives "scan(4)", while "scan" and "scan(a)" get "(1)"
// added. More than nine digits are treated as plain text, which keeps the number within a 32-bit
// long.
std::string NextBase(const std::string& base) {
    if (base.empty() || base.back() != ')') return base + "(1)";
    std::size_t open = base.rfind('(', base.size() - 1);
    if (open == std::string::npos || open == 0) return base + "(1)";
    const std::string inner = base.substr(open + 1, base.size() - open - 2);
    if (inner.size() > 9) return base + "(1)";
    long number = 0;
    for (char c : inner) {
        if (c < '0' || c > '9') return base + "(1)";
        number = number * 10 + (c - '0');
    }
    return base.substr(0, open) + "(" + std::to_string(number + 1) + ")";
}

// Empties the folder depth first, because fs::remove takes only an empty folder. An entry that
// cannot be deleted is passed over; the final remove then fails and leaves the folder in place.
void RemoveTree(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from `ec`, which would end the loop.
        std::error_code ignored;
        if (it->symlink_status(ignored).type() == fs::file_type::directory)
            RemoveTree(it->path());
        else
            fs::remove(it->path(), ignored);
    }
    fs::remove(folder, ec);
}

} // namespace

void AppendPathPart(std::string& path, const std::string& part) {
    if (path.empty() || path.back() != '/') path += '/';
    path += part;
}

void AppendExtension(const std::string& extension, std::string& name) {
    if (extension.empty()) return;
    if (name.size() >= extension.size()) {
        bool same = true;
        const std::size_t start = name.size() - extension.size();
        for (std::size_t i = 0; i < extension.size() && same; ++i)
            same = Lower(name[start + i]) == Lower(extension[i]);
        if (same) return;
    }
    name += extension;
}

std::string StripFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetFileTitleNoExt(const std::string& path) {
    std::string title = StripFolder(path);
    const std::size_t dot = title.rfind('.');
    if (dot != std::string::npos && dot != 0) title.erase(dot);
    return title;
}

std::string MakeUniqueFileName(const std::string& path) {
    std::string name = path;
    while (Exists(name)) {
        // The last four characters are taken as the extension, dot included, so "a.dzy" becomes
        // "a(1).dzy" and then "a(2).dzy".
        const std::size_t split = name.size() >= 4 ? name.size() - 4 : 0;
        name = NextBase(name.substr(0, split)) + name.substr(split);
    }
    return name;
}

// The result is 0 when no rule refuses the name. A forbidden character comes back as its own code,
// such as 42 for '*'; malformed or too long text gives -1, and reserved Windows device names give
// -2 and below.
int ValidateFileName(const std::string& name) {
    if (name.empty()) return 47;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    if (!ArchiveTextCodec::IsValidUtf8({bytes, name.size()})) return -1;
    std::size_t characters = 0;
    // Continuation bytes have the form 10xxxxxx; skipping them counts characters instead of bytes,
    // which relies on the UTF-8 check above. At most 255 characters are accepted.
    for (unsigned char c : name)
        if ((c & 0xC0) != 0x80) ++characters;
    if (characters >= 256) return -1;
    for (unsigned char c : name) {
        if (c < 32) return c;
        switch (c) {
        case '\\':
        case '|':
        case '"':
        case '*':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
            return c;
        default:
            break;
        }
    }
    if (name.find_first_not_of('.') == std::string::npos) return 46;
    if (name.front() == '.') return 0;
    // Cut at the first dot, because a device name stays reserved with an extension: "con.tar.gz"
    // is refused as CON.
    std::string base = name.substr(0, name.find('.'));
    for (char& c : base)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (base == "AUX") return -3;
    if (base == "CON") return -4;
    if (base == "NUL") return -5;
    if (base == "PRN") return -6;
    if (base == "CLOCK$") return -2;
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
        // The digit's character code sets the result: '1' is 49, so COM1 gives -7 and COM9 gives
        // -15. LPT1 to LPT9 continue with -16 to -24.
        if (base.compare(0, 3, "COM") == 0) return 42 - base[3];
        if (base.compare(0, 3, "LPT") == 0) return 33 - base[3];
    }
    return 0;
}

int ExpandFileNamePattern(std::string& pattern, std::int64_t time, int counter) {
    std::string year = "0", month = "0", day = "0", hour = "-1", minute = "-1", second = "-1";
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&t, &local) != nullptr) {
        year = std::to_string(local.tm_year + 1900);
        month = std::to_string(local.tm_mon + 1);
        day = std::to_string(local.tm_mday);
        hour = std::to_string(local.tm_hour);
        minute = std::to_string(local.tm_min);
        second = std::to_string(local.tm_sec);
    }
    char number[16];
    std::snprintf(number, sizeof number, "%04d", counter);
    // Markers differ by letter case: $M is the month, $m the minute. Only the counter is padded,
    // so counter 7 gives "0007" but March gives "3".
    ReplaceAll(pattern, "$N", number);
    ReplaceAll(pattern, "$Y", year);
    ReplaceAll(pattern, "$M", month);
    ReplaceAll(pattern, "$D", day);
    ReplaceAll(pattern, "$h", hour);
    ReplaceAll(pattern, "$m", minute);
    ReplaceAll(pattern, "$s", second);
    return Exists(pattern) ? 1 : 0;
}

void RemoveFolderTree(const std::string& folder) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (ec || status.type() == fs::file_type::not_found) return;
    if (status.type() != fs::file_type::directory) {
        fs::remove(folder, ec); // a link to a folder goes, the folder it names stays
        return;
    }
    RemoveTree(folder);
}

int LogicalCompare(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei]))
                ++ei;
            while (ej < b.size() && digit(b[ej]))
                ++ej;
            std::size_t si = i, sj = j;
            // One digit is kept, so "000" compares as "0".
            while (si + 1 < ei && a[si] == '0')
                ++si;
            while (sj + 1 < ej && b[sj] == '0')
                ++sj;
            // Without leading zeros the longer run is the larger number, so "2" comes before "10".
            // Nothing is converted, so a long run cannot overflow.
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            const int c = a.compare(si, ei - si, b, sj, ej - sj);
            if (c != 0) return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const unsigned char ca = static_cast<unsigned char>(Lower(a[i]));
        const unsigned char cb = static_cast<unsigned char>(Lower(b[j]));
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Names equal up to here may still differ in letter case or leading zeros, like "a1" and
    // "a01". The byte comparison gives these a fixed order, so 0 means identical strings.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace zy
