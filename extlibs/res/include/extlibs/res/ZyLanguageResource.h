#pragma once

#include <stddef.h>
#include <stdint.h>

// C interface of the language resource libraries: libres0409.so (English), libres0411.so (Japanese) and
// libres0804.so (Simplified Chinese). Each library holds the same string and menu ids; code names them
// through the constants of the generated header "extlibs/res/ResourceIds.h".
//
// Every pointer a library returns points into its own read-only data and stays valid until the library
// is unloaded. Texts are UTF-8, never NULL when an id is known, and never empty. A text that the program
// uses as a printf format carries exactly the conversions listed for its id in the generated header.
//
// Menus are a flat array of entries in display order. The menu bar's pop-ups (or, for a context menu,
// its one pop-up) are at level 0; the entries of a pop-up follow it at one level deeper, up to the next
// entry at its own level or above. An item's text may end in a tab and an accelerator ("&Open...\tCtrl+O").

#ifdef __cplusplus
extern "C" {
#endif

#define ZYRES_INTERFACE_VERSION 1

#define ZYRES_MENU_POPUP 1
#define ZYRES_MENU_ITEM 2
#define ZYRES_MENU_SEPARATOR 3

typedef struct ZyResMenuEntry {
    int32_t level;    // 0 for the outermost pop-ups
    int32_t kind;     // ZYRES_MENU_POPUP, ZYRES_MENU_ITEM or ZYRES_MENU_SEPARATOR
    int32_t command;  // the item's command id; 0 for pop-ups and separators
    int32_t reserved; // 0
    const char* text; // "" for a separator
} ZyResMenuEntry;

// ZYRES_INTERFACE_VERSION of the library; a loader refuses any other value.
typedef int32_t (*ZyRes_GetInterfaceVersion_Fn)(void);
// The library's language code: 0x0409, 0x0411 or 0x0804.
typedef int32_t (*ZyRes_GetLanguage_Fn)(void);
// The text of a string id, or NULL when the library has none.
typedef const char* (*ZyRes_GetString_Fn)(int32_t id);
// The entries of a menu id and their count in *count, or NULL (and *count 0) when the library has none.
typedef const ZyResMenuEntry* (*ZyRes_GetMenu_Fn)(int32_t id, int32_t* count);

#define ZYRES_EXPORT __attribute__((visibility("default")))

ZYRES_EXPORT int32_t ZyRes_GetInterfaceVersion(void);
ZYRES_EXPORT int32_t ZyRes_GetLanguage(void);
ZYRES_EXPORT const char* ZyRes_GetString(int32_t id);
ZYRES_EXPORT const ZyResMenuEntry* ZyRes_GetMenu(int32_t id, int32_t* count);

#ifdef __cplusplus
}
static_assert(sizeof(ZyResMenuEntry) == 24 && offsetof(ZyResMenuEntry, text) == 16, "ZyResMenuEntry layout");
#endif
