#pragma once

#include "platform/MessageBox.h"

#include <string>
#include <vector>

// Records the message boxes shown through the platform hook while it lives, instead of showing them.
class MessageBoxRecorder {
public:
    struct Box {
        std::string text;
        std::string caption;
    };

    MessageBoxRecorder()
        : previous_(platform::SetMessageBoxHook([this](const std::string& text, const std::string& caption) {
              boxes.push_back({text, caption});
          })) {}
    ~MessageBoxRecorder() { platform::SetMessageBoxHook(previous_); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<Box> boxes;

private:
    platform::MessageBoxHook previous_;
};
