#include "app/controls/MenuItemPicture.h"

#include <glib-object.h>
#include <wx/bitmap.h>
#include <wx/menu.h>

namespace zy {

wxMenuItem* AppendWithPicture(wxMenu& menu, wxMenuItem* item, const wxBitmap& picture) {
    const bool shown = picture.IsOk();
    // set before the item joins the menu: GTK makes the item's widget with or without a picture then
    if (shown) item->SetBitmap(picture);
    menu.Append(item);
    if (shown && item->GetMenuItem() != nullptr)
        g_object_set(item->GetMenuItem(), "always-show-image", TRUE, nullptr);
    return item;
}

} // namespace zy
