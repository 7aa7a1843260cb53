// main() of every in-process GUI test: a wx application on the fixture's display, then the tests; a wx
// assertion fails the test that raised it, and so does a user message on standard error or a message
// box the test does not read (gui/MessageBoxCatcher.h).
#include "gui/MessageBoxCatcher.h"
#include "support/ToolkitAssertions.h"

#include <wx/app.h>
#include <wx/image.h>

#include <gtest/gtest.h>

namespace {

class GuiTestApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!wxEntryStart(argc, argv)) return 1;
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 1;
    }
    // once the toolkit has started, before anything a test opens
    testsupport::FailOnToolkitAssertions();
    guitest::InstallMessageGuard();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result != 0 || testsupport::ToolkitAssertionsOutsideTests() > 0 ? 1 : 0;
}
