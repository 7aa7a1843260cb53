// A hand-made language library that answers what a damaged or foreign one might: texts whose printf
// conversions differ from their ids', bytes that are not UTF-8 and menus that do not form a tree.

#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/ZyLanguageResource.h"

#ifndef FAKE_INTERFACE_VERSION
#define FAKE_INTERFACE_VERSION ZYRES_INTERFACE_VERSION
#endif

namespace {

const ZyResMenuEntry kGoodMenu[] = {
    {0, ZYRES_MENU_POPUP, 0, 0, "&File"},    {1, ZYRES_MENU_ITEM, 57600, 0, "&New\tCtrl+N"},
    {1, ZYRES_MENU_SEPARATOR, 0, 0, ""},     {1, ZYRES_MENU_POPUP, 0, 0, "More"},
    {2, ZYRES_MENU_ITEM, 32869, 0, "Opt"},   {0, ZYRES_MENU_POPUP, 0, 0, "&Help"},
    {1, ZYRES_MENU_ITEM, 57664, 0, "About"},
};
const ZyResMenuEntry kSkippedLevel[] = {{0, ZYRES_MENU_POPUP, 0, 0, "A"}, {2, ZYRES_MENU_ITEM, 1, 0, "x"}};
const ZyResMenuEntry kTopLevelItem[] = {{0, ZYRES_MENU_ITEM, 1, 0, "x"}};
const ZyResMenuEntry kEmptyPopup[] = {
    {0, ZYRES_MENU_POPUP, 0, 0, "A"}, {0, ZYRES_MENU_POPUP, 0, 0, "B"}, {1, ZYRES_MENU_ITEM, 1, 0, "x"}};
const ZyResMenuEntry kNullText[] = {{0, ZYRES_MENU_POPUP, 0, 0, "A"}, {1, ZYRES_MENU_ITEM, 1, 0, nullptr}};
const ZyResMenuEntry kBadKind[] = {{0, ZYRES_MENU_POPUP, 0, 0, "A"}, {1, 9, 1, 0, "x"}};
const ZyResMenuEntry kNoCommand[] = {{0, ZYRES_MENU_POPUP, 0, 0, "A"}, {1, ZYRES_MENU_ITEM, 0, 0, "x"}};
const ZyResMenuEntry kBadUtf8[] = {{0, ZYRES_MENU_POPUP, 0, 0, "A"}, {1, ZYRES_MENU_ITEM, 1, 0, "\xe6\x97"}};

} // namespace

extern "C" {

int32_t ZyRes_GetInterfaceVersion(void) {
    return FAKE_INTERFACE_VERSION;
}

int32_t ZyRes_GetLanguage(void) {
    return 0x0407;
}

const char* ZyRes_GetString(int32_t id) {
    using namespace zy::res;
    switch (id) {
    case IDS_OK:
        return "OK";
    case IDS_MODEL:
        return "%s"; // takes no argument
    case IDS_STATUS_READY:
        return "";
    case IDS_APP_TITLE:
        return "ZY\xff";
    case 7:
        return "Seven"; // not in the id header, no conversions
    case 8:
        return "%d of them"; // not in the id header, with a conversion
    default:
        return nullptr;
    }
}

const ZyResMenuEntry* ZyRes_GetMenu(int32_t id, int32_t* count) {
#define FAKE_MENU(menuId, entries)                                                                           \
    case menuId:                                                                                             \
        *count = sizeof(entries) / sizeof(entries[0]);                                                       \
        return entries
    switch (id) {
        FAKE_MENU(1, kGoodMenu);
        FAKE_MENU(2, kSkippedLevel);
        FAKE_MENU(3, kTopLevelItem);
        FAKE_MENU(4, kEmptyPopup);
        FAKE_MENU(5, kNullText);
        FAKE_MENU(6, kBadKind);
        FAKE_MENU(7, kNoCommand);
        FAKE_MENU(8, kBadUtf8);
    case 9:
        *count = -1;
        return kGoodMenu;
    default:
        *count = 0;
        return nullptr;
    }
#undef FAKE_MENU
}

} // extern "C"
