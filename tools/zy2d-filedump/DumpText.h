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
    void Section(std::string_view name);
    DumpText Nested() const { return DumpText(m_out, m_indent + 1); }

private:
    void Start(std::string_view name);
    void Integer(std::string_view name, long long value);

    std::ostream& m_out;
    int m_indent;
};
