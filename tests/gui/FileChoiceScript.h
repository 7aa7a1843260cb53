#pragma once

#include "app/controls/FileChooser.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Answers the program's file dialogs in order while it lives, in place of the toolkit's dialog (which
// a test cannot drive): each step sees what was asked and returns the chosen paths, none for Cancel.
// A dialog with no step left is cancelled and counted as unexpected. Every request is kept.
class FileChoiceScript {
public:
    using Request = zy::FileChooser::Request;
    using Step = std::function<std::vector<std::string>(const Request&)>;

    FileChoiceScript()
        : m_previous(zy::FileChooser::SetAnswer([this](const Request& request) { return Answer(request); })) {
    }
    ~FileChoiceScript() { zy::FileChooser::SetAnswer(std::move(m_previous)); }
    FileChoiceScript(const FileChoiceScript&) = delete;
    FileChoiceScript& operator=(const FileChoiceScript&) = delete;

    void Then(Step step) { m_steps.push_back(std::move(step)); }
    // The next dialog chooses these paths (several for a multiple choice).
    void ThenChoose(std::vector<std::string> paths) {
        Then([paths = std::move(paths)](const Request&) { return paths; });
    }
    void ThenCancel() {
        Then([](const Request&) { return std::vector<std::string>{}; });
    }

    int Unexpected() const { return m_unexpected; }
    bool Done() const { return m_steps.empty(); }
    const std::vector<Request>& Requests() const { return m_requests; }

private:
    std::vector<std::string> Answer(const Request& request) {
        m_requests.push_back(request);
        if (m_steps.empty()) {
            ++m_unexpected;
            return {};
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        return step(request);
    }

    zy::FileChooser::Answer m_previous;
    std::deque<Step> m_steps;
    std::vector<Request> m_requests;
    int m_unexpected = 0;
};
