#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

// Field lines of the dump: "name = value", indented by nesting.
class DumpText {
public:
    DumpText(std::ostream& out, int indent = 0) : m_out(out), m_indent(indent) {}

    template <std::integral T> void Field(std::string_view name, T value) { Integer(name, value); }
    void Field(std::string_view name, double value);
    void Field(std::string_view name, const std::u16string& text);
    // A count of list elements; a negative one is marked, as the readers take it for none.
    template <std::integral T> void Count(std::string_view name, T value) {
        Marked(name, value, value < 0 ? "a negative count, read as none" : nullptr);
    }
    // A format version; one above the newest that a writer makes, or below 0, is marked.
    void Version(std::string_view name, long long value, long long newest);
    void Section(std::string_view name);
    DumpText Nested() const { return DumpText(m_out, m_indent + 1); }

private:
    void Start(std::string_view name);
    void Integer(std::string_view name, long long value);
    // The value, and after it why it is suspicious when why is given.
    void Marked(std::string_view name, long long value, const char* why);

    std::ostream& m_out;
    int m_indent;
};
