#pragma once

#include "app/core/UserMessages.h"

#include <optional>
#include <string>
#include <vector>

// The pages' messages in place of boxes, for the tests of a page's own logic: the ids in order.
class MessageIdRecorder : public zy::UserMessages {
public:
    std::vector<int> shown;
    std::optional<std::string> Text(int) override { return std::nullopt; }
    zy::MessageAnswer Show(int id, const std::string&, zy::MessageIcon, zy::MessageButtons) override {
        shown.push_back(id);
        return zy::MessageAnswer::Ok;
    }
};
