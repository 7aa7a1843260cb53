#pragma once

#include "app/controls/BackgroundProvider.h"
#include "app/controls/TextSource.h"
#include "app/core/DataOutputSettings.h"
#include "app/views/GraphSettingsPage.h"

#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zy {

class UserMessages;
namespace views {
class DrawingLibrary;
}

// What the pages of the graph settings dialog take from their dialog.
struct GraphSettingsServices {
    const TextSource* texts = nullptr; // null: the pages' fallback texts
    DataOutputSettings output;         // the quantities' decimals
    char decimal = '.';                // the user's decimal character
    // The colour chooser: the chosen colour (0x00BBGGRR), nullopt when cancelled. Tests replace it;
    // empty: wxColourDialog.
    std::function<std::optional<std::uint32_t>(wxWindow* parent, std::uint32_t initial)> chooseColor;
    // Shows the dialog's message for a page's code (the tone page's colour-mode list checks the
    // tone count itself).
    std::function<void(GraphPage page, int code)> showMessage;
    // The dialog's message boxes (the list pages' cell refusals); the dialog sets them.
    UserMessages* messages = nullptr;
    // The width of the shown colour image, whose pixels bound the marks' and lines' coordinates;
    // empty: 980.
    std::function<int()> imageWidth;
    // The drawing library that draws the line-type samples (its colour-shift arrows); null: none.
    const views::DrawingLibrary* drawing = nullptr;
    // Draws the line-type samples instead of the drawing library (tests).
    std::function<void(wxDC& dc, const wxColour& color, int lineType, const wxPoint& from, const wxPoint& to)>
        drawLineSample;
};

// The window of one page of the graph settings dialog: a child panel that the dialog places on the
// tab's display area and drives through the page protocol. Escape anywhere in a page reaches the
// dialog, which cancels; a page that wants the key first (an in-place editor) handles
// wxEVT_CHAR_HOOK itself.
class GraphSettingsPageWindow : public wxPanel, public GraphSettingsPage, public BackgroundProvider {
public:
    GraphSettingsPageWindow(wxWindow* parent, const GraphSettingsServices& services);

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

protected:
    const GraphSettingsServices& Services() const { return m_services; }
    // A string of the language library, else the fallback.
    std::string Text(int id, const char* fallback) const;
    wxString WxText(int id, const char* fallback) const { return wxString::FromUTF8(Text(id, fallback)); }
    std::optional<std::uint32_t> ChooseColor(std::uint32_t initial);
    // A length of the 96-dpi layout at the resolution texts are laid out at (TextDpi).
    int Dip(int pixels) const;
    // Selects a box's whole text and focuses it (the fix-up of a refused box).
    static void SelectAndFocus(wxWindow* box);

private:
    GraphSettingsServices m_services;
};

// Makes the window of a page; null for a page whose window does not exist yet (its tab shows an
// empty area, validates and collects nothing).
GraphSettingsPageWindow* CreateGraphSettingsPage(GraphPage page, wxWindow* parent,
                                                 const GraphSettingsServices& services);

} // namespace zy
