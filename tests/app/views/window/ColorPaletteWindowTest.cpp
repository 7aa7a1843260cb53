/*
 * Checks the palette's button grid and the two colour bars by reading single pixels from the
 * screen. One frame holds all three: the palette is built first with three grey colours, then the
 * bars are filled, and after painting the expected colours are compared. At the end the same
 * palette is rebuilt with 64 colours from the coloured ramp.
 */
#include "app/views/window/ColorPaletteWindow.h"
#include "app/views/ColorRamps.h"
#include "app/views/window/CPaletteButton.h"
#include "app/views/window/CStaticColorHorizontalBar.h"
#include "app/views/window/CStaticColorVerticalBar.h"
#include "gui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdint>

namespace zy {
namespace {

// Turns a colour with red in its low byte into the 0xRRGGBB form that PixelAt gives: 0x000000FF
// becomes 0xFF0000.
unsigned Rgb(std::uint32_t colorRef) {
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

TEST(ColorPaletteWindow, CellsFillersIdsAndColoursOnTheScreen) {
    // The frame is on the stack and deletes its child windows with itself, so what is made with
    // new below needs no delete.
    wxFrame frame(nullptr, wxID_ANY, "Palette", wxDefaultPosition, wxSize(420, 360));
    auto* panel = new wxPanel(&frame);
    auto* palette = new ColorPaletteWindow(panel, 50, wxPoint(10, 10), wxSize(120, 300));

    EXPECT_FALSE(palette->CreateButtons(257));
    EXPECT_FALSE(palette->CreateButtons(0));
    EXPECT_TRUE(palette->Buttons().empty());

    ASSERT_TRUE(palette->CreateButtons(3));
    palette->FillFromRamp(true);
    // Three colours in two columns leave one place empty, which a disabled filler button takes.
    ASSERT_EQ(palette->Buttons().size(), 4u);
    for (CPaletteButton* cell : palette->Buttons())
        EXPECT_EQ(cell->GetId(), 4);
    EXPECT_TRUE(palette->Buttons()[0]->IsEnabled());
    EXPECT_FALSE(palette->Buttons()[3]->IsEnabled());
    EXPECT_TRUE(palette->Buttons()[3]->IsFiller());
    // Two columns of (120 - 2 - 9) / 2 = 54, two rows of (300 - 2 - 9) / 2 = 144.
    EXPECT_EQ(palette->GetRect(), wxRect(10, 10, 2 * 54 + 2 + 9, 2 * 145 + 9));

    auto* bar = new CStaticColorVerticalBar(panel, wxID_ANY, wxPoint(150, 10), wxSize(24, 256));
    bar->m_colorCount = 12;
    CColorPalette::BuildColorList(12, false, bar->m_colors.data());
    auto* strip = new CStaticColorHorizontalBar(panel, wxID_ANY, wxPoint(190, 10), wxSize(200, 20));
    strip->m_colorCount = 256;
    strip->m_colors = PseudoColorRamp();

    guitest::ShowAndPaint(&frame);
    const auto& cells = palette->Buttons();
    // grey thirds: cell 0 grey 84, cell 2 white; a click changes nothing
    EXPECT_EQ(guitest::PixelAt(cells[0], wxPoint(20, 20)), 0x545454u);
    EXPECT_EQ(guitest::PixelAt(cells[2], wxPoint(20, 20)), 0xFFFFFFu);
    EXPECT_EQ(guitest::PixelAt(cells[0], wxPoint(0, 0)), 0xFFFFFFu); // raised frame
    // The last pixel of a 54 by 144 cell lies on the dark side of the raised frame.
    EXPECT_EQ(guitest::PixelAt(cells[0], wxPoint(53, 143)), 0x000000u);
    guitest::MouseDown(cells[1], wxPoint(20, 20));
    guitest::MouseUp(cells[1], wxPoint(20, 20));
    EXPECT_EQ(guitest::PixelAt(cells[1], wxPoint(20, 20)), 0xA9A9A9u);

    // Colour 0 (blue) at the bottom, ticks after every colour of the first eight.
    EXPECT_EQ(guitest::PixelAt(bar, wxPoint(12, 250)), Rgb(bar->m_colors[0]));
    EXPECT_EQ(guitest::PixelAt(bar, wxPoint(12, 255)), 0xCCCCCCu);
    EXPECT_EQ(guitest::PixelAt(bar, wxPoint(12, 0)), 0xCCCCCCu);
    EXPECT_EQ(guitest::PixelAt(bar, wxPoint(12, 235)), 0xCCCCCCu); // round(256 - 256 / 12)
    EXPECT_EQ(guitest::PixelAt(bar, wxPoint(12, 5)), Rgb(bar->m_colors[11]));
    EXPECT_EQ(guitest::PixelAt(strip, wxPoint(0, 10)), Rgb(PseudoColorRamp()[0]));
    // 256 colours share 200 pixels, so some get no column of their own, yet both ends of the ramp
    // must show.
    EXPECT_EQ(guitest::PixelAt(strip, wxPoint(199, 10)), Rgb(PseudoColorRamp()[255]));

    // A second call replaces the earlier buttons: 64 are left, not 68.
    ASSERT_TRUE(palette->CreateButtons(64));
    palette->FillFromRamp(false);
    guitest::ShowAndPaint(&frame);
    EXPECT_EQ(palette->Buttons().size(), 64u);
    EXPECT_EQ(guitest::PixelAt(palette->Buttons()[63], wxPoint(5, 5)), 0xFF0000u);
    guitest::SaveScreenshot(&frame, "color-palette-and-bars");
}

} // namespace
} // namespace zy
