/*
 * Gives the settings pages their common base: white background, texts, DPI scaling and a colour
 * chooser. Texts and chooser come from the services first, with a fallback when the service is not
 * set.
 */
#include "app/views/window/GraphSettingsPageWindow.h"

#include "app/controls/RefusedInput.h"
#include "app/controls/TextResolution.h"

#include <wx/colordlg.h>
#include <wx/dc.h>

#include <algorithm>

namespace zy {

GraphSettingsPageWindow::GraphSettingsPageWindow(wxWindow* parent, const GraphSettingsServices& services)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL), m_services(services) {
    SetBackgroundColour(*wxWHITE);
}

void GraphSettingsPageWindow::PaintBackground(wxDC& dc, const wxPoint&, const wxSize& size) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(wxPoint(0, 0), size);
}

std::string GraphSettingsPageWindow::Text(int id, const char* fallback) const {
    if (m_services.texts != nullptr)
        if (auto text = m_services.texts->String(static_cast<unsigned>(id)); text && !text->empty())
            return *text;
    // A std::string is built from the fallback, so it must not be null.
    return fallback;
}

int GraphSettingsPageWindow::Dip(int pixels) const {
    // The larger resolution wins and the division truncates: 5 pixels at 120 dpi give 600 / 96 =
    // 6.
    return pixels * std::max(GetDPI().y, TextDpi(const_cast<GraphSettingsPageWindow*>(this))) / 96;
}

void GraphSettingsPageWindow::SelectAndFocus(wxWindow* box) {
    FocusRefusedInput(box);
}

std::optional<std::uint32_t> GraphSettingsPageWindow::ChooseColor(std::uint32_t initial) {
    if (m_services.chooseColor) return m_services.chooseColor(this, initial);
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(wxColour(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF));
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const wxColour c = dialog.GetColourData().GetColour();
    // Packs red into the low byte, mirroring the unpacking above: red 1, green 2, blue 3 give
    // 0x00030201.
    return static_cast<std::uint32_t>(c.Red()) | (static_cast<std::uint32_t>(c.Green()) << 8) |
           (static_cast<std::uint32_t>(c.Blue()) << 16);
}

} // namespace zy
