#pragma once

#include "app/views/CMyDibSection.h"

#include <cstdint>
#include <memory>

namespace zy {

// Every XYZ plane holds 980 x 980 values; a smaller image lies packed at its start.
inline constexpr int kXyzPlaneSide = 980;
inline constexpr int kXyzPlaneValues = kXyzPlaneSide * kXyzPlaneSide;

// The colour library's XYZ-to-RGB entry as the true-colour renderer needs it. Each rendering loads
// and frees its own instance.
class XyzToRgbLibrary {
public:
    virtual ~XyzToRgbLibrary() = default;
    // False when the library or its RGB entry is missing; Rgb is then not called.
    virtual bool Load() = 0;
    virtual void Free() = 0;
    // 0x00BBGGRR.
    virtual std::uint32_t Rgb(double x, double y, double z) = 0;
};

// The real colour library, bound by name from the program's folder.
class ColorLibraryRgb final : public XyzToRgbLibrary {
public:
    ColorLibraryRgb();
    ~ColorLibraryRgb() override;
    bool Load() override;
    void Free() override;
    std::uint32_t Rgb(double x, double y, double z) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Pixels the colour library could not convert (it is missing) are drawn in this colour.
inline constexpr std::uint32_t kNoLibraryColor = 0x00000000;

// True-colour picture of size x size pixels into out (created or reused). Does nothing on a null
// pointer or a size outside 1..980.
void RenderXyzColorBitmap(CMyDibSection* out, int size, const float* xyz, XyzToRgbLibrary& library);
void RenderXyzColorBitmap(CMyDibSection* out, int size, const float* xyz);

// Grey picture of the Y plane scaled between its non-negative minimum and maximum.
void RenderLuminanceGrayBitmap(int size, const float* xyz, CMyDibSection* out);

} // namespace zy
