#pragma once

#include "app/controls/TextSource.h"
#include "app/core/ColorImage.h"
#include "app/core/DataOutputSettings.h"
#include "app/core/DisplayItemLists.h"
#include "app/res/MenuDescription.h"
#include "app/views/DrawingLibrary.h"

#include "shared/PixelRect.h"

#include <functional>
#include <memory>
#include <string>

class wxWindow;

namespace zy {

class DataFile;
class DataWndBase;
class LensFocusTable;
class UserMessages;

// What the data view and the data panes share in the program: the one colour image on display,
// the drawing library, the shared visible area and the texts. The application owns it.
struct DataWindowServices {
    ColorImage colorImage;
    views::DrawingLibrary drawing;
    PixelRect sharedVisibleRect{0, 0, 980, 980};
    std::function<std::string(int stringId)> text;
    std::function<std::optional<MenuDescription>(int menuId)> menu;
    UiLanguage language = UiLanguage::English;
    // The shutter text of an exposure row (list kind 4 or 5) without asking the instrument.
    std::function<std::string(int listKind, int exposureRow, double frequency, int model)> exposureText;
    std::function<std::string(int focusIndex, int lens, char decimalSeparator)> focusText;
    std::string propertyMenuText;
    // What the data list's value exports read: the project's current data and settings.
    std::function<DataFile*()> currentData;
    std::function<DataOutputSettings()> outputSettings;
    std::function<DisplayItemLists()> itemLists;
    std::function<std::string()> exportFolder;
    // Required: the data list shows its refusals and questions through it.
    UserMessages* messages = nullptr;

    // The data pane of a kind (DataWndBase::Kind); null for a kind without its own window.
    DataWndBase* CreatePane(wxWindow* parent, int kind, int paneId);
};

} // namespace zy
