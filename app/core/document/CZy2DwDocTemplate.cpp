/*
 * Describes the .pzy project type to the wxWidgets document manager and creates its documents,
 * each with its own copy of the context, and their views.
 */
#include "app/core/document/CZy2DwDocTemplate.h"

namespace zy {

// No class info is passed for either type, so creation depends on the two DoCreate overrides.
CZy2DwDocTemplate::CZy2DwDocTemplate(wxDocManager* manager, ViewFactory makeView, CZy2DwDoc::Context context)
    : wxDocTemplate(manager, "ZY-Q41w Files", "*.pzy", "", "pzy", "Zy2Dw Project", "Zy2Dw View", nullptr,
                    nullptr, wxTEMPLATE_VISIBLE),
      m_makeView(std::move(makeView)), m_context(std::move(context)) {}

bool CZy2DwDocTemplate::FileMatchesTemplate(const wxString&) {
    return true;
}

wxDocument* CZy2DwDocTemplate::DoCreateDocument() {
    return new CZy2DwDoc(m_context);
}

wxView* CZy2DwDocTemplate::DoCreateView() {
    return m_makeView ? m_makeView() : nullptr;
}

} // namespace zy
