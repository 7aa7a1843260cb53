#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <random>
#include <string>

// One random input of the monkey: a key with its modifiers, a modifier alone, or a click, double
// click, right click or drag at points of the window under test (client coordinates).
struct MonkeyStep {
    enum class Kind { Key, Modifier, Click, DoubleClick, RightClick, Drag };
    Kind kind = Kind::Key;
    int key = 0;       // a WXK_ code or a character
    int modifiers = 0; // wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT
    wxPoint at;
    wxPoint to; // the drag's end

    std::string Describe() const;
};

// The seeded stream of inputs: the same seed gives the same inputs for a window of the same size. The
// driver (MonkeyDriver) sends them through the X server.
class MonkeyInput {
public:
    explicit MonkeyInput(std::uint64_t seed) : m_random(seed) {}

    // The next input; its points lie inside a client area of `area`.
    MonkeyStep Next(const wxSize& area);
    // A number below `count` from the same stream (the driver's choices: how it answers a menu).
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

private:
    wxPoint PointIn(const wxSize& area);

    std::mt19937_64 m_random;
};
