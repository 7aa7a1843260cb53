/*
 * Turns a line of key=value terms into a fault rule and decides when that rule strikes. parse
 * splits the text into pairs and hands them to fromPairs, which checks each key and then the
 * combination. At run time matches tells whether a rule concerns a call, without changing the
 * rule, while fire counts the calls and picks those inside the window set by nth and count.
 * Subjects come in two kinds, entry points marked by a leading '@' and command lines, and some
 * actions apply to one kind only.
 */
#include "extlibs/zy5kusba/FaultRule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>

namespace zy5k {

namespace {

// The names stand without the '@' that a match carries, and the comparison is case-sensitive.
constexpr std::array<std::string_view, 16> kEntryPoints = {
    "CloseUSBHandle",    "GetUSBHandle",     "GetConnectedList", "SetStrCommand",
    "GetStrCommand",     "GetMesDataLong",   "GetMesDataShort",  "SetMesDataLong",
    "SetDefectAddress",  "GetDefectAddress", "GetTempData",      "GetInternalStatus",
    "SetInternalStatus", "ClearInterrupt",   "GetDllVersion",    "GetDriverVersion"};

// from_chars takes no leading blank or plus sign and reports overflow through ec. The test of ptr
// refuses trailing text, so "12x" fails.
template <typename T> bool parseRuleInteger(std::string_view text, T& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The part before the first comma, or the whole line when there is none.
std::string_view commandWord(std::string_view line) {
    const size_t comma = line.find(',');
    return comma == std::string_view::npos ? line : line.substr(0, comma);
}

} // namespace

// A quote may open anywhere in a term; it is dropped, and blanks up to the closing quote belong to
// the term. So action=reply:"OK 1" becomes the key action with the value reply:OK 1.
bool FaultRule::parse(std::string_view text, FaultRule& rule, std::string& error) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::string token;
        bool quoted = false;
        for (; i < text.size(); ++i) {
            const char ch = text[i];
            if (ch == '"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && std::isspace(static_cast<unsigned char>(ch))) break;
            token += ch;
        }
        if (quoted) {
            error = "unterminated quote in fault rule";
            return false;
        }
        // Only the first '=' separates, so a value may contain more of them. An empty key is
        // refused.
        const size_t equals = token.find('=');
        if (equals == std::string::npos || equals == 0) {
            error = "fault rule term '" + token + "' is not key=value";
            return false;
        }
        pairs.emplace_back(token.substr(0, equals), token.substr(equals + 1));
    }
    return fromPairs(pairs, rule, error);
}

// Works on a local rule and assigns it at the very end, so the caller's rule is unchanged when an
// error is returned.
bool FaultRule::fromPairs(const std::vector<std::pair<std::string, std::string>>& pairs, FaultRule& rule,
                          std::string& error) {
    FaultRule result;
    bool haveAction = false, haveNth = false, haveCount = false;
    std::vector<std::string> seenKeys;
    for (const auto& [key, value] : pairs) {
        if (std::find(seenKeys.begin(), seenKeys.end(), key) != seenKeys.end()) {
            error = "fault rule key '" + key + "' given twice";
            return false;
        }
        seenKeys.push_back(key);
        if (key == "match") {
            if (value.empty() || value.find_first_of(" \t\r\n") != std::string::npos) {
                error = "fault rule match '" + value + "' is empty or has blanks";
                return false;
            }
            // A misspelt entry point is refused here, as a rule for an unknown name would never
            // match.
            if (value[0] == '@' && std::find(kEntryPoints.begin(), kEntryPoints.end(),
                                             std::string_view(value).substr(1)) == kEntryPoints.end()) {
                error = "fault rule match '" + value + "' names no entry point";
                return false;
            }
            result.match_ = value;
        } else if (key == "serial") {
            // 0 stands for any serial in matches, so it cannot be given as a number here.
            if (!parseRuleInteger(value, result.serial_) || result.serial_ <= 0) {
                error = "fault rule serial '" + value + "' is not a positive number";
                return false;
            }
        } else if (key == "nth") {
            if (!parseRuleInteger(value, result.nth_) || result.nth_ < 1) {
                error = "fault rule nth '" + value + "' is not a number from 1";
                return false;
            }
            haveNth = true;
        } else if (key == "count") {
            if (value == "all") {
                // -1 means no limit; fire tests for a negative count.
                result.count_ = -1;
            } else if (!parseRuleInteger(value, result.count_) || result.count_ < 1) {
                error = "fault rule count '" + value + "' is neither a number from 1 nor 'all'";
                return false;
            }
            haveCount = true;
        } else if (key == "action") {
            // Only the first colon separates, so reply:A:B has the argument "A:B".
            const size_t colon = value.find(':');
            const std::string name = value.substr(0, colon);
            std::string argument = colon == std::string::npos ? std::string() : value.substr(colon + 1);
            const bool hasArgument = colon != std::string::npos;
            bool ok = true;
            if (name == "status") {
                result.action_ = Action::Status;
                // Six characters are just enough for "-32768", the longest value in the range of a
                // short.
                ok = hasArgument && argument.size() <= 6 && parseRuleInteger(argument, result.statusValue_) &&
                     result.statusValue_ >= std::numeric_limits<short>::min() &&
                     result.statusValue_ <= std::numeric_limits<short>::max();
                // The text is kept beside the number, because "007" and "7" have the same value
                // but are different replies.
                result.statusText_ = argument;
            } else if (name == "transport") {
                result.action_ = Action::Transport;
                // Shares statusValue_ with the status action, but keeps no text.
                ok = hasArgument && parseRuleInteger(argument, result.statusValue_) &&
                     result.statusValue_ >= std::numeric_limits<short>::min() &&
                     result.statusValue_ <= std::numeric_limits<short>::max();
            } else if (name == "reply") {
                result.action_ = Action::Reply;
                // Quotes are optional around the text.
                std::string text = argument;
                // parse has already dropped its quotes; this serves pairs that reach fromPairs
                // with the quotes still in place. One outer pair is removed.
                if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
                    text = text.substr(1, text.size() - 2);
                argument = text;
                ok = hasArgument && argument.find_first_of("\r\n") == std::string::npos &&
                     argument.size() < 4000;
                result.replyText_ = argument;
            } else if (name == "nocr" || name == "handle0" || name == "busy" || name == "drop") {
                // The colon alone counts as an argument, so "drop:" is refused as well as
                // "drop:1".
                ok = !hasArgument;
                result.action_ = name == "nocr"      ? Action::NoCr
                                 : name == "handle0" ? Action::Handle0
                                 : name == "busy"    ? Action::Busy
                                                     : Action::Drop;
            } else {
                ok = false;
            }
            if (!ok) {
                error = "fault rule action '" + value + "' is not understood";
                return false;
            }
            haveAction = true;
        } else {
            error = "unknown fault rule key '" + key + "'";
            return false;
        }
    }
    // Checked after the loop because the keys may come in any order.
    if (result.match_.empty() || !haveAction) {
        error = "a fault rule needs match and action";
        return false;
    }
    const bool entry = result.forEntryPoint();
    const Action action = result.action_;
    // Status, Transport and Drop are open to both kinds of subject.
    if (entry && (action == Action::NoCr || action == Action::Reply || action == Action::Busy)) {
        error = "fault rule action of a command used on an entry point";
        return false;
    }
    if (action == Action::Handle0 && result.match_ != "@GetUSBHandle") {
        error = "handle0 applies to @GetUSBHandle only";
        return false;
    }
    // Without a count, a rule with nth strikes once, and a rule without nth strikes without limit.
    if (!haveCount) result.count_ = haveNth ? 1 : -1;
    rule = std::move(result);
    return true;
}

// An entry point rule needs the full name. A command rule without a comma compares the command
// word alone; with a comma it compares a prefix of the line, so "AB,1" also takes "AB,12".
bool FaultRule::matches(std::string_view subject, int serial) const {
    if (serial_ != 0 && serial != serial_) return false;
    if (forEntryPoint()) return subject == match_;
    // A command rule never applies to an entry point.
    if (!subject.empty() && subject[0] == '@') return false;
    if (match_.find(',') != std::string::npos) return subject.substr(0, match_.size()) == match_;
    return commandWord(subject) == match_;
}

// Every call counts, so it belongs after a successful matches, once for each call to be judged.
// With nth=3 and count=2, the third and fourth calls give true (3 - 3 = 0 and 4 - 3 = 1 are below
// 2), and the fifth gives false.
bool FaultRule::fire() {
    ++seen_;
    return seen_ >= nth_ && (count_ < 0 || seen_ - nth_ < count_);
}

} // namespace zy5k
