#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zy {

// The outcome of one command exchange. The fields belong to this exchange alone, so a reply that
// stops early leaves the later fields empty instead of showing an older reply's values.
struct ExchangeReply {
    int result = 0;
    // Field 0 carries the device status, fields 1 to 4 the values.
    std::array<std::string, 5> fields;

    // Splits a reply line (up to its first CR within size bytes) and maps its status. Without a CR
    // the result is RESULT_FAILED and the fields stay empty.
    static ExchangeReply Parse(const char* reply, std::size_t size);
    // Fields between commas; runs of commas are one separator, leading commas are skipped, at most five.
    static void Split(std::string_view line, std::array<std::string, 5>& fields);
    // The last two characters of the status field as a decimal number, mapped by the status table;
    // a status that does not start with a number (an empty one too) is RESULT_FAILED.
    static int StatusResult(std::string_view statusField);
};

} // namespace zy
