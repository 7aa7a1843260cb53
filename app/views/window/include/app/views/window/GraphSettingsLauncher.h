#pragma once

#include "app/controls/TextSource.h"
#include "app/core/DataOutputSettings.h"

#include <functional>
#include <optional>
#include <string>

class wxWindow;

namespace zy {

namespace views {
class DrawingLibrary;
}
class UserMessages;
struct ViewDisplaySettings;
struct DisplaySettingsRef;

// What the openers of the graph settings dialog hand it.
struct GraphSettingsLaunch {
    std::function<std::string(int stringId)> text; // empty text: the string does not load
    UiLanguage language = UiLanguage::English;
    const views::DrawingLibrary* drawing = nullptr;
    DataOutputSettings output;
    char decimal = '.';
    // Apply's target: whether a data view is active now, and its observation operations, sent at
    // once. Without an active view Apply sends and stores nothing.
    std::function<bool()> hasActiveView;
    std::function<void(int operation, long value)> sendToActiveView;
    // The width of the shown colour image (the bound of the typed mark and line coordinates).
    std::function<int()> imageWidth;
    // The opener's internal-error box.
    std::function<void(int code)> showError;
    // Replaces the colour dialog (tests).
    std::function<std::optional<std::uint32_t>(wxWindow* parent, std::uint32_t initial)> chooseColor;
};

// The opening sequence both openers share: the dialog in the record's view mode over the record and
// its holder, run modally, its refusals shown through messages. The range change code after OK,
// nullopt after Cancel.
std::optional<int> RunGraphSettingsDialog(wxWindow* parent, const GraphSettingsLaunch& launch,
                                          UserMessages& messages, ViewDisplaySettings& record,
                                          DisplaySettingsRef& holder);

} // namespace zy
