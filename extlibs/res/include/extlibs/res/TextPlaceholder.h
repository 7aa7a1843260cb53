#pragma once

#include <array>

namespace zy {

namespace detail {

template <int Id> struct TextPlaceholderChars {
    static_assert(Id >= 0 && Id <= 999999, "a language library's string id");
    static constexpr std::array<char, 16> value = [] {
        std::array<char, 16> text{};
        char digits[8]{};
        int count = 0;
        int rest = Id;
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        int k = 0;
        text[k++] = '{';
        text[k++] = '{';
        while (count > 0)
            text[k++] = digits[--count];
        text[k++] = '}';
        text[k++] = '}';
        return text;
    }();
};

} // namespace detail

// The "{{id}}" placeholder of a string id, which the dialogs replace by the language library's text
// when they open: a literal of static storage, so tables of captions can hold it.
template <int Id>
inline constexpr const char* TextPlaceholder = detail::TextPlaceholderChars<Id>::value.data();

} // namespace zy
