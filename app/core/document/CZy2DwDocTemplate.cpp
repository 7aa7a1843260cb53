#include "app/core/document/CZy2DwDocTemplate.h"

namespace zy {

CZy2DwDocTemplate::CZy2DwDocTemplate(wxDocManager* manager, wxClassInfo* viewClass,
                                     CZy2DwDoc::Context context)
    : wxDocTemplate(manager, "ZY-Q41w Files", "*.pzy", "", "pzy", "Zy2Dw Project", "Zy2Dw View", nullptr,
                    viewClass, wxTEMPLATE_VISIBLE),
      m_context(std::move(context)) {}

wxDocument* CZy2DwDocTemplate::DoCreateDocument() {
    return new CZy2DwDoc(m_context);
}

} // namespace zy
