#pragma once

class wxBitmap;
class wxMenu;
class wxMenuItem;

namespace zy {

// Appends an item to a menu with its picture beside the text. GTK 3 hides the pictures of menu items
// unless each item asks for its own to be shown, so every picture a menu gets goes through here.
// A picture that is not loaded leaves the item plain.
wxMenuItem* AppendWithPicture(wxMenu& menu, wxMenuItem* item, const wxBitmap& picture);

} // namespace zy
