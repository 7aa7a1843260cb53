#pragma once

#include "shared/archive/Archive.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Golden files of the record formats, and byte patches for the version and value cases.
namespace golden {

inline std::vector<std::byte> Read(const std::string& name) {
    std::ifstream in(std::string(ZY_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> out(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i)
        out[i] = static_cast<std::byte>(raw[i]);
    return out;
}

template <typename T>
std::vector<std::byte> Patched(std::vector<std::byte> bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value); // little-endian host
    return bytes;
}

// The stored bytes of whatever `write` puts into a storing archive.
template <typename F> std::vector<std::byte> Written(F write) {
    zy::Archive ar = zy::Archive::ForStoring();
    write(ar);
    return ar.Bytes();
}

} // namespace golden
