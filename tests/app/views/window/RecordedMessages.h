#pragma once

#include "app/core/UserMessages.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The boxes a view window shows, recorded in place of the program's (the window's own logic; the
// program's roads are tested through its root).
class RecordedMessages : public zy::UserMessages {
public:
    struct Box {
        int id;
        std::string text;
        zy::MessageIcon icon;
    };

    std::optional<std::string> Text(int stringId) override { return texts ? texts(stringId) : std::nullopt; }
    zy::MessageAnswer Show(int stringId, const std::string& text, zy::MessageIcon icon,
                           zy::MessageButtons) override {
        boxes.push_back({stringId, text, icon});
        if (whileShown) whileShown();
        return zy::MessageAnswer::Ok;
    }

    std::function<std::optional<std::string>(int stringId)> texts;
    std::vector<Box> boxes;
    // Runs inside Show, where the program's box would be modal (a test opens a window of its own).
    std::function<void()> whileShown;
};
