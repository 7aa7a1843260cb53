#pragma once

#include "app/controls/TextSource.h"
#include "app/views/GraphSettingsPage.h"

#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zy {

// What the pages of the graph settings dialog take from their dialog.
struct GraphSettingsServices {
    const TextSource* texts = nullptr; // null: the pages' fallback texts
    // The colour chooser: the chosen colour (0x00BBGGRR), nullopt when cancelled. Tests replace it;
    // empty: wxColourDialog.
    std::function<std::optional<std::uint32_t>(wxWindow* parent, std::uint32_t initial)> chooseColor;
};

// The window of one page of the graph settings dialog: a child panel that the dialog places on the
// tab's display area and drives through the page protocol. Escape anywhere in a page reaches the
// dialog, which cancels; a page that wants the key first (an in-place editor) handles
// wxEVT_CHAR_HOOK itself.
class GraphSettingsPageWindow : public wxPanel, public GraphSettingsPage {
public:
    GraphSettingsPageWindow(wxWindow* parent, const GraphSettingsServices& services);

protected:
    const GraphSettingsServices& Services() const { return m_services; }
    // A string of the language library, else the fallback.
    std::string Text(int id, const char* fallback) const;
    std::optional<std::uint32_t> ChooseColor(std::uint32_t initial);

private:
    GraphSettingsServices m_services;
};

// Makes the window of a page; null for a page whose window does not exist yet (its tab shows an
// empty area, validates and collects nothing).
GraphSettingsPageWindow* CreateGraphSettingsPage(GraphPage page, wxWindow* parent,
                                                 const GraphSettingsServices& services);

} // namespace zy
