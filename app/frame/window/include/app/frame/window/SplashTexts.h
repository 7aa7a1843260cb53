#pragma once

#include <wx/dc.h>

#include <string>

namespace zy {

// The texts of the splash and About windows: the version title, string 43 and string 925.
struct SplashTexts {
    std::string versionTitle;
    std::string productLine; // string 43
    std::string copyright;   // string 925
    int fontPixelHeight = 11;
};

// The texts over the program's picture, transparently in dark grey: the product line and the copyright
// along the bottom, the version title right-aligned above `textBottom`.
void DrawSplashTexts(wxDC& dc, const wxSize& size, const SplashTexts& texts, int textBottom);

} // namespace zy
