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
        : m_previous(zy::platform::SetMessageBoxHook(
              [this](const std::string& text, const std::string& caption, zy::platform::MessageBoxIcon) {
                  boxes.push_back({text, caption});
              })) {}
    ~MessageBoxRecorder() { zy::platform::SetMessageBoxHook(m_previous); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<Box> boxes;

private:
    zy::platform::MessageBoxHook m_previous;
};
