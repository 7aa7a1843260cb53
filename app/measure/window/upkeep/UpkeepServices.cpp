/*
 * Fetches a text by its id; without a source or an entry it answers the placeholder, such as
 * {{962}}.
 */
#include "app/measure/window/upkeep/UpkeepServices.h"

#include "app/controls/TextSource.h"

namespace zy {

std::string UpkeepServices::Text(int stringId) const {
    if (texts != nullptr)
        if (auto text = texts->String(static_cast<unsigned>(stringId))) return *text;
    return "{{" + std::to_string(stringId) + "}}";
}

} // namespace zy
