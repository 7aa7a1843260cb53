#pragma once

#include "app/views/GraphSettingsPage.h"

#include <string>

namespace zy {

// The one message table of the graph settings dialog: what a page's Validate code shows.
struct GraphSettingsMessage {
    enum class Args { None, Texts, Numbers };
    int textId = 0;     // 0: the code shows no message
    bool error = false; // error icon, else warning
    Args args = Args::None;
    std::string text1, text2;            // arguments of a "%s %s" text
    double number1 = 0.0, number2 = 0.0; // arguments of a "%f %f" text
};

GraphSettingsMessage GraphSettingsMessageFor(GraphPage page, int code);

// The title string of a view mode's messages (417 to 420); 0 for a mode outside 0..3.
int GraphSettingsTitleId(int viewMode);

// The message's text from its format; the format takes the conversions of its id (checked when
// the language tables are built), so it is never handed an argument it does not expect.
std::string FormatGraphSettingsMessage(const GraphSettingsMessage& message, const std::string& format);

} // namespace zy
