#pragma once

#include <wx/window.h>

#include <cstdio>
#include <string>

namespace zy::harness {

// Lets the windows draw before a picture is taken: pending events and idle handling for a moment.
void Settle(wxWindow* window);

// Settles, then saves what the screen shows in rect as a PNG file.
bool Shoot(wxWindow* window, const wxRect& rect, const std::string& path);

// Once the frame shows: its pictures into folder, then the frame closes; a failure sets exitCode.
template <typename Frame>
void ScreenshotsThenClose(Frame* frame, const std::string& folder, const char* tool, int* exitCode) {
    frame->CallAfter([frame, folder, tool, exitCode] {
        if (!frame->SaveScreenshots(folder)) {
            std::fprintf(stderr, "%s: cannot write the pictures into %s\n", tool, folder.c_str());
            *exitCode = 1;
        }
        frame->Close(true);
    });
}

} // namespace zy::harness
