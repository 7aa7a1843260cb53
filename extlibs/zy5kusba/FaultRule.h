#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zy5k {

// One injected fault: which calls it matches, on which occurrences it fires and what it does.
// Text form: "match=GVN nth=1 action=status:10", whitespace-separated key=value pairs; a value may be
// double-quoted (action=reply:"00,1.21.03"). Keys: match (a command word such as GVN, a line prefix
// with a comma such as FST,1, or an entry point such as @GetTempData), serial (one instrument only),
// nth (first occurrence that fires, from 1), count (how many occurrences fire from there, or "all";
// 1 with nth, all without), action.
class FaultRule {
public:
    enum class Action {
        Status,    // a command replies with this status only; an entry point writes it and fails
        Transport, // the call fails with a negative result and this status
        NoCr,      // the command runs, its reply lacks the line end
        Reply,     // the command is not run; this text is the reply
        Handle0,   // GetUSBHandle returns 0
        Busy,      // GMS answers 01; a capture started under it never completes; others answer 01
        Drop,      // the instrument is unplugged: every call on it fails with status -200
    };

    // False with a message for a malformed rule.
    static bool parse(std::string_view text, FaultRule& rule, std::string& error);
    static bool fromPairs(const std::vector<std::pair<std::string, std::string>>& pairs, FaultRule& rule,
                          std::string& error);

    // Whether a call is in scope: subject is "@EntryPoint" for an entry point, else the command line
    // without its line end; serial 0 when the call concerns no instrument.
    bool matches(std::string_view subject, int serial) const;
    // Counts one matching call; true when the rule fires on it.
    bool fire();

    Action action() const { return action_; }
    int statusValue() const { return statusValue_; }
    const std::string& statusText() const { return statusText_; }
    const std::string& replyText() const { return replyText_; }
    bool forEntryPoint() const { return !match_.empty() && match_[0] == '@'; }

private:
    std::string match_;
    int serial_ = 0;
    long long nth_ = 1;
    long long count_ = -1; // -1: unlimited
    long long seen_ = 0;
    Action action_ = Action::Status;
    int statusValue_ = 0;
    std::string statusText_;
    std::string replyText_;
};

} // namespace zy5k
