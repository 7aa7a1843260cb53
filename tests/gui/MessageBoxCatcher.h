#pragma once

#include <wx/dialog.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class wxDialog;

// The message boxes a window test reads. Every window test runs with a guard (GuiTestMain): a user
// message printed on standard error fails the test, and so does a box no catcher reads (it is
// answered with its default unseen, so that the test does not hang).
//
// Use in a test of a road that shows a box:
//     guitest::MessageBoxCatcher boxes;
//     boxes.Answer(wxID_NO);                 // optional: answers of the next boxes, in order
//     ... the input that raises the box ...
//     ASSERT_EQ(1u, boxes.Shown().size());
//     EXPECT_EQ(expectedText, boxes.Shown()[0].text);
//     EXPECT_EQ(wxICON_ERROR, boxes.Shown()[0].icon);
//     EXPECT_EQ(dialog, boxes.Shown()[0].owner);
// The box really opens on the screen, owned as the program owns it; once it is shown, the catcher
// reads it, runs WhileShown (a screenshot, say) and presses the answer (the default: OK or Yes).
// Message boxes never reach a ModalScript step.
namespace guitest {

struct ShownBox {
    std::string text;
    std::string caption;
    long icon = 0;    // wxICON_ERROR, wxICON_WARNING, wxICON_INFORMATION or wxICON_NONE
    long buttons = 0; // wxOK, wxOK | wxCANCEL, wxYES_NO or wxYES_NO | wxCANCEL, with wxCANCEL_DEFAULT
    wxWindow* owner = nullptr;
    bool onScreen = false; // mapped on the X server when it was read
    wxRect screenRect;     // where it stood on the screen, with its frame
    int answer = 0;        // the wx id pressed (a box answered by a key: the id the key chose)
    // Ended before the catcher could read it on the screen: other input (a key a monkey sent ahead) answered
    // it first, and the catcher let it go (answer 0).
    bool endedUnread = false;
    bool typedAhead = false; // its key was typed as it came up (AnswerAheadByKey)
};

class MessageBoxCatcher {
public:
    MessageBoxCatcher();
    ~MessageBoxCatcher();
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    // The answer (wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO) of the next box without one.
    void Answer(int id) { m_answers.push_back(id); }
    // The next box without an answer is answered by a key pressed through the X server (Return,
    // Escape), as a user answers it; its `answer` is what the box made of the key.
    void AnswerByKey(int keyCode) { m_answers.push_back(kByKey - keyCode); }
    // The next box without an answer gets a key typed through the X server as it comes up, before the
    // window manager has shown it and given it the keyboard: the key goes to the window under it, and
    // the toolkit hands it to the box, as when a user types ahead. The box then ends unread; one the
    // key did not end is answered with its default once on the screen.
    void AnswerAheadByKey(int keyCode) { m_answers.push_back(kAhead - keyCode); }
    // Runs while each box is on the screen, before it is answered.
    void WhileShown(std::function<void(const ShownBox&, wxDialog&)> step) { m_whileShown = std::move(step); }
    const std::vector<ShownBox>& Shown() const { return m_shown; }
    // The texts shown, in order.
    std::vector<std::string> Texts() const;

    // Called by the guard for each message box.
    int Catch(wxDialog& box);
    // A box's look is queued: it is read and answered once it is on the screen, or let go once it has ended.
    bool Looking() const { return m_looking > 0; }

private:
    void PressWhenShown(std::size_t index, wxWeakRef<wxDialog> box, void* seen,
                        std::chrono::steady_clock::time_point deadline);

    static constexpr int kByKey = -1000000;
    static constexpr int kAhead = -2000000;

    std::deque<int> m_answers;
    std::function<void(const ShownBox&, wxDialog&)> m_whileShown;
    std::vector<ShownBox> m_shown;
    MessageBoxCatcher* m_previous = nullptr;
    int m_looking = 0;
};

// Installed once by GuiTestMain: the guard described above.
void InstallMessageGuard();

} // namespace guitest
