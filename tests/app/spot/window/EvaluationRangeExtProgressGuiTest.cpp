/*
 * Runs the modal extraction dialog against two kinds of extractor. The fixture tests take theirs
 * from the loaded range library and check which ranges come back, while the cancel and screenshot
 * tests use a fake whose worker thread runs until it is told to stop. Since Run blocks, whatever
 * has to happen while the dialog is open is queued in a ModalScript beforehand. The request
 * carries a bare pointer to the pixel plane, so each test keeps its vector alive until the dialog
 * is done. Line breaking is checked on its own with a made-up text measure.
 */
#include "app/spot/window/EvaluationRangeExtProgress.h"

#include "app/controls/LanguageTexts.h"
#include "app/controls/TextResolution.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "gui/CaptionedButtons.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"
#include "platform/DynamicLibrary.h"
#include "shared/EvalRangeExtractorInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace zy;

namespace {

// The real range library of the tests' folder, bound as the program binds it.
class RealLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the library outlives this function: the entry points bound from it are used
        // by the tests that follow.
        static platform::DynamicLibrary library;
        if (!library.IsLoaded())
            library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&SetUpTestSuite));
        EvalRangeSpotLibrary::Bind(library);
    }
    static RangeExtractionRun::Factory Factory() {
        return EvalRangeSpotLibrary::EntryPoints().extractorFactory;
    }
};

// Bright 100 x 80 patches on a dark plane: `columns` side by side, `rows` down.
std::vector<float> PatchPlane(int n, int columns, int rows) {
    // Patch (r, c) starts at x = 60 + c * 250, y = 100 + r * 200. Nothing checks the bounds: three
    // columns reach x = 659, so n must be at least 660 for them.
    std::vector<float> plane(std::size_t(n) * n, 2.0f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 100; ++x)
                    plane[std::size_t(100 + r * 200 + y) * n + std::size_t(60 + c * 250 + x)] = 500.0f;
    return plane;
}

RangeExtractionRequest Request(int size, int columns, int rows, const std::vector<float>& plane) {
    RangeExtractionRequest request;
    request.countX = columns;
    request.countY = rows;
    request.imageSize = size;
    request.area = PixelRect{0, 0, size, size};
    request.percent = 50.0f;
    // Only the address is stored. The vector must outlive the request and the dialog built from
    // it, so don't pass a temporary.
    request.plane = plane.data();
    return request;
}

// An extractor whose worker runs until it is cancelled, then answers as the library does.
class EndlessExtractor final : public EvalRangeExtractorInterface {
public:
    // Static because the dialog obtains the extractor through the factory and the object deletes
    // itself in Release; the test can still read the count afterwards.
    static inline std::atomic<int> cancels{0};
    void Release() override {
        // The join must come before the delete: the worker reads the members until its last line,
        // and destroying a joinable std::thread ends the program.
        m_stop = true;
        if (m_worker.joinable()) m_worker.join();
        delete this;
    }
    const void* Start(platform::WindowHandle notify, int, int, int, int, int, int, int, float, const float*,
                      int) override {
        // Set before the thread starts, so IsRunning is already true when Start returns and the
        // worker's closing 0 can't be overwritten.
        m_running = 1;
        m_worker = std::thread([this, notify] {
            platform::PostMessage(notify, WM_EVALRANGE_PROGRESS, 1, 0);
            while (!m_stop && !m_cancel)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // lets a second Cancel arrive before the answer
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Cleared before the message is posted, so whoever handles the answer no longer sees a
            // running extractor.
            m_running = 0;
            platform::PostMessage(notify, WM_EVALRANGE_CANCELLED, 0, 0);
        });
        return this;
    }
    void Cancel() override {
        // Counts every call, even when the flag is already set; the double cancel test relies on
        // that.
        ++cancels;
        m_cancel = true;
    }
    const std::vector<PixelRect>& GetRects() override { return m_rects; }
    int GetCount() override { return 0; }
    const std::vector<std::int32_t>& GetValues() override { return m_values; }
    int IsRunning() override { return m_running; }

private:
    // Private, so outside code can neither delete the object nor put it on the stack; Release is
    // the only way out.
    ~EndlessExtractor() = default;
    std::thread m_worker;
    std::atomic<bool> m_stop{false}, m_cancel{false};
    std::atomic<int> m_running{0};
    std::vector<PixelRect> m_rects;
    std::vector<std::int32_t> m_values;
};

EvalRangeExtractorInterface* MakeEndless() {
    return new EndlessExtractor();
}

void ClickCancel(wxDialog& dialog) {
    // The event is processed synchronously, without the mouse, so two calls in a row both finish
    // before the worker's posted answer is handled.
    wxCommandEvent click(wxEVT_BUTTON, ZyDialog::kIdCancel);
    click.SetEventObject(dialog.FindWindow(ZyDialog::kIdCancel));
    dialog.ProcessWindowEvent(click);
}

} // namespace

TEST_F(RealLibrary, ThreeByTwoPatchesGiveSixRangesInRowOrder) {
    ASSERT_NE(nullptr, Factory());
    const std::vector<float> plane = PatchPlane(980, 3, 2);
    EvaluationRangeExtProgress dialog(nullptr, Request(980, 3, 2, plane), Factory(), nullptr);
    ASSERT_EQ(ZyDialog::kIdOk, dialog.Run());
    const std::vector<tagEvalRangeRect> ranges = dialog.TakeFoundRanges();
    ASSERT_EQ(6u, ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        // Index 4 gives r = 1, c = 1, hence left 310 and top 300: columns advance first, then
        // rows.
        const int r = int(i) / 3, c = int(i) % 3;
        EXPECT_EQ(60 + c * 250, ranges[i].left) << i;
        EXPECT_EQ(100 + r * 200, ranges[i].top) << i;
    }
    EXPECT_EQ((PixelRect{0, 0, 980, 980}), dialog.Area());
}

TEST_F(RealLibrary, NothingFoundOn490DataGivesTheWholeImage) {
    const std::vector<float> plane(490 * 490, -1.0f); // no pixel reaches the threshold
    EvaluationRangeExtProgress dialog(nullptr, Request(490, 2, 2, plane), Factory(), nullptr);
    ASSERT_EQ(ZyDialog::kIdOk, dialog.Run());
    const std::vector<tagEvalRangeRect> ranges = dialog.TakeFoundRanges();
    ASSERT_EQ(1u, ranges.size());
    // The range holds inclusive corners, so a 490 pixel image ends at 489, while the area below is
    // given with 490.
    EXPECT_EQ((PixelRect{0, 0, 489, 489}),
              (PixelRect{ranges[0].left, ranges[0].top, ranges[0].right, ranges[0].bottom}));
    EXPECT_EQ((PixelRect{0, 0, 490, 490}), dialog.Area());
}

TEST_F(RealLibrary, WithoutExtractorTheWindowNeverOpens) {
    const std::vector<float> plane(196 * 196, 1.0f);
    ModalScript script; // any dialog shown would count as unexpected
    // Here the factory itself is null, so Run has to answer Cancel without showing anything.
    EvaluationRangeExtProgress dialog(nullptr, Request(196, 1, 1, plane), nullptr, nullptr);
    EXPECT_EQ(ZyDialog::kIdCancel, dialog.Run());
    EXPECT_EQ(0, script.Unexpected());
}

TEST(EvaluationRangeExtProgress, CancelTwiceSignalsTwiceAndEndsOnce) {
    // The counter is shared by all instances in the process, so it starts from zero here.
    EndlessExtractor::cancels = 0;
    const std::vector<float> plane(196 * 196, 1.0f);
    ModalScript script;
    // Both clicks belong to one step, so the second falls within the worker's 100 ms pause, before
    // the cancelled message arrives.
    script.Then([&](wxDialog& dialog) {
        ClickCancel(dialog);
        ClickCancel(dialog);
    });
    EvaluationRangeExtProgress dialog(nullptr, Request(196, 1, 1, plane), MakeEndless, nullptr);
    EXPECT_EQ(ZyDialog::kIdCancel, dialog.Run());
    EXPECT_EQ(2, EndlessExtractor::cancels.load());
    EXPECT_EQ(2, dialog.Extraction().CancelSignals());
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
}

TEST(EvaluationRangeExtProgress, LongMessagesAreBrokenAtSpacesOrBetweenCharacters) {
    // Ten units per character. "abc def" measures 70: it breaks at a limit of 60 but stays whole
    // at 70, so the limit is inclusive. The Japanese text has no space and is cut after three
    // characters, which are 30 units.
    const auto measure = [](const wxString& text) { return int(text.length()) * 10; };
    EXPECT_EQ("abc\ndef\nghi", EvaluationRangeExtProgress::BreakLines("abc def ghi", 60, measure));
    EXPECT_EQ("abc def", EvaluationRangeExtProgress::BreakLines("abc def", 70, measure));
    EXPECT_EQ(wxString::FromUTF8("あいう\nえお"),
              EvaluationRangeExtProgress::BreakLines(wxString::FromUTF8("あいうえお"), 30, measure));
}

TEST(EvaluationRangeExtProgress, Screenshots) {
    guitest::UseChildFontResolution();
    const std::vector<float> plane(196 * 196, 1.0f);
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        ModalScript script;
        script.Then([&](wxDialog& dialog) {
            guitest::WaitForPaint();
            EXPECT_EQ(TextDpi(&dialog), guitest::At144DpiChild() ? 144 : 96);
            EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(&dialog)) << suffix;
            guitest::SaveScreenshot(&dialog, std::string("range_extraction_progress_") + suffix +
                                                 guitest::DpiSuffix());
            // The skinned panel is white and framed in grey inside the picture.
            EXPECT_EQ(0xFFFFFFu, guitest::PixelAt(&dialog, wxPoint(12, 12)));
            EXPECT_EQ(0x999999u, guitest::PixelAt(&dialog, wxPoint(8, 20)));
            // The fake extractor does not finish by itself, so without this click Run would not
            // return and the loop would hang at the first language.
            ClickCancel(dialog);
        });
        EvaluationRangeExtProgress dialog(nullptr, Request(196, 1, 1, plane), MakeEndless, &texts);
        dialog.SetPosition(wxPoint(40, 40));
        EXPECT_EQ(ZyDialog::kIdCancel, dialog.Run());
        EXPECT_EQ(wxString::FromUTF8(*texts.String(970)), dialog.GetTitle());
    });
}
