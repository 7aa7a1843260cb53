#pragma once

#include <optional>
#include <string>

namespace zy {

enum class UiLanguage { English, Japanese, Chinese };

// Where windows take their texts by string id: the language library of the running language, or a
// table in tests. nullopt when the library has no such string (callers branch on that).
class TextSource {
public:
    virtual ~TextSource() = default;
    virtual std::optional<std::string> String(unsigned id) const = 0;
    virtual UiLanguage Language() const = 0;
};

} // namespace zy
