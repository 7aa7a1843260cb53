// zyres-compile: turns the id table and the language tables into C++ for the language libraries.
//   zyres-compile header <ids.txt> <out.h>
//   zyres-compile language <ids.txt> <table.txt> <out.cpp> [--partial]
// Any error in a table is printed with its file and line, and nothing is written.

#include "extlibs/res/compiler/ResourceTables.h"
#include "extlibs/res/compiler/ResourceWriter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Writes only when the content changed, so that an unchanged table does not rebuild its users.
bool WriteFile(const std::string& path, const std::string& text) {
    std::string old;
    if (ReadFile(path, old) && old == text) return true;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

int Usage() {
    std::cerr << "usage: zyres-compile header <ids.txt> <out.h>\n"
                 "       zyres-compile language <ids.txt> <table.txt> <out.cpp> [--partial]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string mode = argv[1];
    const std::string idsPath = argv[2];
    std::string idsText;
    if (!ReadFile(idsPath, idsText)) {
        std::cerr << idsPath << ": cannot read\n";
        return 1;
    }
    std::vector<std::string> errors;
    const std::vector<zy::res::ResourceId> ids = zy::res::ParseIdTable(idsText, idsPath, errors);
    std::string output;
    std::string outPath;
    const std::string source = std::filesystem::path(idsPath).filename().string();
    if (mode == "header" && argc == 4) {
        outPath = argv[3];
        output = zy::res::WriteIdHeader(ids, source);
    } else if (mode == "language" && (argc == 5 || (argc == 6 && std::strcmp(argv[5], "--partial") == 0))) {
        const std::string tablePath = argv[3];
        outPath = argv[4];
        std::string tableText;
        if (!ReadFile(tablePath, tableText)) {
            std::cerr << tablePath << ": cannot read\n";
            return 1;
        }
        const zy::res::LanguageTable table = zy::res::ParseLanguageTable(tableText, tablePath, errors);
        zy::res::CheckLanguageTable(ids, table, argc == 6, tablePath, errors);
        if (errors.empty())
            output = zy::res::WriteLanguageSource(ids, table,
                                                  std::filesystem::path(tablePath).filename().string());
    } else {
        return Usage();
    }
    if (!errors.empty()) {
        for (const std::string& error : errors)
            std::cerr << error << "\n";
        return 1;
    }
    if (!WriteFile(outPath, output)) {
        std::cerr << outPath << ": cannot write\n";
        return 1;
    }
    return 0;
}
