/*
 * Runs the logic of a tabbed settings dialog without owning its pages. The view mode picks the
 * tabs. A tab is validated before it is left and before Ok or Apply, and a failure shows a message
 * and lets the page repair its field. Ok and Apply then collect the mode's pages into the record,
 * and Apply also updates the view at once. TabChanging must run before TabChanged, which reads the
 * verdict it stored.
 */
#include "app/views/GraphSettingsFlow.h"

#include "app/core/ObservationOperations.h"
#include "app/views/GraphSettingsMessages.h"
#include "app/views/ViewDisplaySettings.h"

#include <utility>

namespace zy {

GraphSettingsFlow::GraphSettingsFlow(int viewMode, const Pages& pages, Messages messages)
    : m_viewMode(viewMode), m_pages(pages), m_messages(std::move(messages)) {}

// The order here is the tab order, so a position in the list is the tab index: in mode 2, tab 1 is
// Spot. CollectPages visits the pages in the same order.
std::vector<GraphPage> GraphSettingsFlow::TabsOf(int viewMode) {
    switch (viewMode) {
    case 0:
        return {GraphPage::Tone, GraphPage::Contour};
    case 1:
        return {GraphPage::Tone, GraphPage::Marks, GraphPage::TwoPointLines};
    case 2:
        return {GraphPage::Tone, GraphPage::Spot, GraphPage::ColorShift};
    case 3:
        return {GraphPage::Tone, GraphPage::Chromaticity};
    default:
        return {GraphPage::Tone};
    }
}

int GraphSettingsFlow::TabTextId(GraphPage page) {
    switch (page) {
    case GraphPage::Tone:
        return 297;
    case GraphPage::ColorShift:
        return 255;
    case GraphPage::Contour:
        return 264;
    case GraphPage::Marks:
        return 499;
    case GraphPage::TwoPointLines:
        return 500;
    case GraphPage::Spot:
        return 419;
    case GraphPage::Chromaticity:
        return 420;
    }
    return 0;
}

std::optional<GraphPage> GraphSettingsFlow::PageOfTab(int tab) const {
    const auto tabs = TabsOf(m_viewMode);
    if (tab < 0 || tab >= static_cast<int>(tabs.size())) return std::nullopt;
    return tabs[static_cast<std::size_t>(tab)];
}

// Returns 0 when the tab may be left. A tab index out of range and a page that was not supplied
// also count as valid.
int GraphSettingsFlow::ValidateTab(int tab) {
    const auto page = PageOfTab(tab);
    // The spot page holds nothing that can be wrong.
    if (!page || *page == GraphPage::Spot) return 0;
    GraphSettingsPage* p = m_pages[static_cast<std::size_t>(*page)];
    if (p == nullptr) return 0;
    int field = 0;
    const int code = p->Validate(field);
    if (code == 0) return 0;
    // The message comes first, then the page corrects the field that Validate reported through its
    // reference argument.
    ShowMessage(*page, code);
    p->FixUp(field, code);
    return code;
}

void GraphSettingsFlow::ShowMessage(GraphPage page, int code) const {
    const GraphSettingsMessage message = GraphSettingsMessageFor(page, code);
    // Without a text id or either callback nothing is shown, but ValidateTab still returns the
    // failure.
    if (message.textId == 0 || !m_messages.text || !m_messages.show) return;
    const auto title = m_messages.text(GraphSettingsTitleId(m_viewMode));
    const auto format = m_messages.text(message.textId);
    if (title && !title->empty() && format && !format->empty())
        m_messages.show(message.textId, FormatGraphSettingsMessage(message, *format), message.error);
}

void GraphSettingsFlow::TabChanging(int currentTab) {
    m_rememberedTab = currentTab;
    m_tabChangeAllowed = ValidateTab(currentTab) == 0;
}

// After a failed check this gives back the tab that was being left, so the caller can select it
// again.
int GraphSettingsFlow::TabChanged(int newTab) const {
    return m_tabChangeAllowed ? newTab : m_rememberedTab;
}

int GraphSettingsFlow::CollectPages(ViewDisplaySettings& record, DisplaySettingsRef* holder,
                                    int outsideModes) {
    // Outside the four known modes nothing is collected and the caller's own fallback code is
    // returned: 0 from Ok, kRangeBothChanged from Apply.
    if (m_viewMode < 0 || m_viewMode > 3) return outsideModes;
    int code = 0;
    for (const GraphPage page : TabsOf(m_viewMode)) {
        GraphSettingsPage* p = m_pages[static_cast<std::size_t>(page)];
        if (p == nullptr) continue;
        const int result = p->Collect(record, holder);
        // Only the tone page decides the returned code; results of the other pages do not reach
        // the caller.
        if (page == GraphPage::Tone) code = result;
        // A list page without shown data to convert its entries kept them: say so rather than
        // close as if they were stored.
        const bool listPage = page == GraphPage::Marks || page == GraphPage::TwoPointLines;
        if (listPage && result == kListNotStored && m_messages.internalError)
            m_messages.internalError(result);
    }
    return code;
}

bool GraphSettingsFlow::Ok(int tab, ViewDisplaySettings& record, DisplaySettingsRef* holder) {
    // Only the given tab is checked here, and on failure the record is left untouched.
    if (ValidateTab(tab) != 0) return false;
    m_rangeChangeCode = CollectPages(record, holder, 0);
    return true;
}

bool GraphSettingsFlow::Apply(int tab, ViewDisplaySettings& record, DisplaySettingsRef* holder,
                              GraphSettingsView* view) {
    if (ValidateTab(tab) != 0) return false;
    const int code = CollectPages(record, holder, kRangeBothChanged);
    // Without a view, Apply ends after collecting: no commands are sent and the holder is not
    // stored.
    if (view != nullptr) {
        record.colorModeMirror = record.colorMode;
        view->ObservationCommand(OBS_SYNC_TOGGLE_BUTTONS, 0);
        view->ObservationCommand(OBS_REGION_LIMITS_CHANGED, code);
        view->ObservationCommand(OBS_CHROMATICITY_VISIBILITY, 0);
        if (holder != nullptr) StoreDisplaySettings(*holder);
    }
    return true;
}

} // namespace zy
