#pragma once

#include "app/views/GraphSettingsPage.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zy {

// The data view the graph settings dialog's Apply talks to: its observation operations.
class GraphSettingsView {
public:
    virtual ~GraphSettingsView() = default;
    virtual int ObservationCommand(int operation, long value) = 0;
};

// The graph settings dialog without its window: which tabs a view mode has, which page a tab
// shows, validation with the one message table and the fix-ups, tab changes, OK and Apply.
class GraphSettingsFlow {
public:
    // Pages by GraphPage index; null for a page that is not built (its tab validates and
    // collects nothing).
    using Pages = std::array<GraphSettingsPage*, kGraphPageCount>;

    struct Messages {
        // A string of the language library; nullopt (or empty) when it does not load.
        std::function<std::optional<std::string>(int id)> text;
        // The box of a message: its string id, its formatted text, and the stop icon when error
        // (else the warning icon).
        std::function<void(int textId, const std::string& text, bool error)> show;
        // The internal-error box, for a list page that could not store (kListNotStored).
        std::function<void(int code)> internalError;
    };

    GraphSettingsFlow(int viewMode, const Pages& pages, Messages messages);

    // The pages of a view mode's tabs, in tab order; also the order OK and Apply collect them in.
    static std::vector<GraphPage> TabsOf(int viewMode);
    // The string id of a page's tab caption.
    static int TabTextId(GraphPage page);

    int ViewMode() const { return m_viewMode; }
    std::optional<GraphPage> PageOfTab(int tab) const;

    // Validates the page of the tab; on a failure shows the message (when its title and text
    // load) and applies the page's fix-up. 0 when valid.
    int ValidateTab(int tab);

    // The message of a page's code, when its title and text load.
    void ShowMessage(GraphPage page, int code) const;

    // A tab change starts: remembers the tab and validates its page. Never refused here.
    void TabChanging(int currentTab);
    // The change happened: the tab whose page is to be shown; the remembered one when its page
    // did not pass.
    int TabChanged(int newTab) const;

    // OK: true when the dialog may close; the record then holds every page of the mode.
    bool Ok(int tab, ViewDisplaySettings& record, DisplaySettingsRef* holder);
    // Apply: validates, collects, and tells the view (when there is one) operations 22, 5 and 16
    // before storing through the holder. false when the page did not pass.
    bool Apply(int tab, ViewDisplaySettings& record, DisplaySettingsRef* holder, GraphSettingsView* view);

    // The tone page's code at the last OK (0 until then).
    int RangeChangeCode() const { return m_rangeChangeCode; }

private:
    // Collects the mode's pages; the tone page's code, or `outsideModes` for a mode outside 0..3.
    int CollectPages(ViewDisplaySettings& record, DisplaySettingsRef* holder, int outsideModes);

    int m_viewMode;
    Pages m_pages;
    Messages m_messages;
    int m_rememberedTab = 0;
    bool m_tabChangeAllowed = true;
    int m_rangeChangeCode = 0;
};

} // namespace zy
