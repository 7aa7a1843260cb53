// An import library that offers only some of its entry points: the program's binding must give
// the neutral value for each missing one and still call the others.
#include "file_import/Zy2DFileImport.h"
#include "shared/Export.h"

ZY_EXPORT std::int32_t GetCalibrationType() {
    return 3;
}
ZY_EXPORT std::int32_t CheckResolution() {
    return 490;
}
