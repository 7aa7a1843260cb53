#include "app/CZy2DwDoc.h"

namespace zy {

wxIMPLEMENT_DYNAMIC_CLASS(CZy2DwDoc, wxDocument);

} // namespace zy
