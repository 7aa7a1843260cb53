#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace zy {

class ApplicationSettings;
class InstrumentFacade;
class TextSource;
class UserMessages;

// What the instrument upkeep windows take from the program.
struct UpkeepServices {
    InstrumentFacade* facade = nullptr;
    ApplicationSettings* settings = nullptr;
    const TextSource* texts = nullptr;
    UserMessages* messages = nullptr;
    std::function<void(int code)> showError;      // the instrument error message of a library code
    std::function<void(int command)> postCommand; // queued to the main window
    std::function<std::time_t()> now;             // the clock by default
    int countdownMs = 1000;                       // the self-diagnosis countdown's tick

    // The text of a string id, or its placeholder when the library lacks it.
    std::string Text(int stringId) const;
};

} // namespace zy
