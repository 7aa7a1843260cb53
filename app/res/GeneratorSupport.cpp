/*
 * Gives the picture generators their input and output steps. ReadTable filters a table and passes
 * its rows to a callback; EncodePng turns a cairo surface into PNG bytes in memory, which
 * WriteByteArray can print as a C array or WritePngFile can store; WriteGeneratedSource puts
 * finished text in place. The functions share no state, so a generator decides their order.
 */
#include "app/res/GeneratorSupport.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>

namespace zy {

namespace {

// Called by libpng for each piece of output. It adds to the vector's end, so bytes already in the
// caller's vector stay in front of the PNG.
void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

} // namespace

// libpng rather than cairo, which would store an opaque RGBA picture as RGB: the
// format is fixed per picture, whatever its pixels.
bool EncodePng(cairo_surface_t* surface, bool alpha, std::vector<unsigned char>& out) {
    // Finishes pending drawing before the pixels are read directly from memory.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Rows in a cairo surface may be padded, so they are found by stride and not by 4 * w.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int channels = alpha ? 4 : 3;
    std::vector<unsigned char> rows(static_cast<std::size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t argb;
            // Cairo stores a pixel as a 32-bit word in native byte order, so the shifts below hold
            // on any machine. The surface must have a 32-bit pixel format.
            std::memcpy(&argb, data + static_cast<std::size_t>(y) * stride + 4 * x, 4);
            // Adding a / 2 rounds the division below: alpha 128 with a stored 64 gives (16320 +
            // 64) / 128 = 128. A premultiplied colour is never above its alpha, so the result
            // stays within 255.
            unsigned a = alpha ? argb >> 24 : 255;
            unsigned c[3] = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
            unsigned char* px = &rows[(static_cast<std::size_t>(y) * w + x) * channels];
            // cairo keeps premultiplied colours; PNG wants straight ones. Fully transparent pixels are
            // white, so that an opaque copy of the picture shows white corners, not black ones.
            for (int i = 0; i < 3; ++i)
                px[i] = static_cast<unsigned char>(a == 0 ? 255 : a == 255 ? c[i] : (c[i] * 255 + a / 2) / a);
            if (alpha) px[3] = static_cast<unsigned char>(a);
        }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failure in a later call also ends in this
    // cleanup. The vector may then hold part of a picture.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, &rows[static_cast<std::size_t>(y) * w * channels]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

void WriteByteArray(std::ostream& out, const std::string& name, const std::vector<unsigned char>& bytes) {
    out << "const unsigned char " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out << (i % 24 == 0 ? "\n" : "") << int(bytes[i]) << ",";
    out << "\n};\n";
}

bool WriteGeneratedSource(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the file before the rename. A failed flush returns early, leaving
        // an existing target untouched.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush()) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

bool ReadTable(const std::string& path, const std::string& tool,
               const std::function<std::optional<unsigned>(const std::string& line)>& addRow) {
    std::ifstream table(path);
    if (!table) {
        std::cerr << tool << ": cannot read " << path << "\n";
        return false;
    }
    std::set<unsigned> seen;
    std::string line;
    int lineNo = 0;
    while (std::getline(table, line)) {
        // Counted before lines are skipped, so messages give the line's real position in the file.
        ++lineNo;
        if (line.empty() || line[0] == '#' || line.rfind("id,", 0) == 0) continue;
        const std::optional<unsigned> id = addRow(line);
        if (!id) {
            std::cerr << path << ":" << lineNo << ": bad row\n";
            return false;
        }
        // The check comes after addRow has kept the row, so on failure the caller may already hold
        // some rows, the duplicate included.
        if (!seen.insert(*id).second) {
            std::cerr << path << ":" << lineNo << ": id " << *id << " listed twice\n";
            return false;
        }
    }
    return true;
}

void WritePngFile(const std::string& folder, const std::string& name, const std::vector<unsigned char>& png) {
    std::ofstream file(folder + "/" + name + ".png", std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

} // namespace zy
