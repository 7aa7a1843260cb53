/*
 * Writes the dump lines: Start puts two spaces per nesting level and then the name, and each value
 * writer appends its value and ends the line.
 */
#include "DumpText.h"

#include "shared/archive/ArchiveTextCodec.h"

#include <cmath>
#include <cstdio>

void DumpText::Start(std::string_view name) {
    for (int i = 0; i < m_indent; ++i)
        m_out << "  ";
    m_out << name << " = ";
}

void DumpText::Integer(std::string_view name, long long value) {
    Start(name);
    m_out << value << '\n';
}

void DumpText::Field(std::string_view name, double value) {
    Start(name);
    char text[64];
    // Round-trip precision, so that the text says exactly what the file holds.
    std::snprintf(text, sizeof text, "%.17g", value);
    m_out << text << '\n';
}

void DumpText::Field(std::string_view name, const std::u16string& text) {
    Start(name);
    // The size counts UTF-16 units, so a character stored as a surrogate pair counts as two.
    m_out << '"' << zy::ArchiveTextCodec::ToUtf8(text) << "\" (" << text.size() << " UTF-16 units)\n";
}

void DumpText::Section(std::string_view name) {
    for (int i = 0; i < m_indent; ++i)
        m_out << "  ";
    m_out << name << ":\n";
}
