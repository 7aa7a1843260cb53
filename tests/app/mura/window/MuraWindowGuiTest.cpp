#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CustomPropertyGridCtrl.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/ProgramCursor.h"
#include "app/controls/TextResolution.h"
#include "app/controls/TextSource.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/DataFile.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/core/UserMessages.h"
#include "app/mura/MuraLibrary.h"
#include "app/mura/MuraProtocol.h"
#include "app/mura/MuraResultTexts.h"
#include "app/mura/RecordingMuraEngine.h"
#include "app/mura/window/CMuraDetailDialog.h"
#include "app/mura/window/CMuraDialog.h"
#include "app/mura/window/CMuraImageView.h"
#include "app/mura/window/CMuraProcessingOptions.h"
#include "app/mura/window/CMuraProgress.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/DrawingLibrary.h"
#include "extlibs/res/ResourceIds.h"
#include "gui/CaptionedButtons.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"
#include "platform/x11/ScreenGrab.h"

#include <glib-object.h>
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zy;

namespace {

// The boxes a window shows, recorded for its own logic (the program's real boxes are read in the
// program's mura test); texts come from the language library when one is given.
class RecordingMessages : public UserMessages {
public:
    struct Box {
        int id;
        std::string text;
        MessageIcon icon;
    };
    explicit RecordingMessages(const TextSource* texts = nullptr) : m_texts(texts) {}
    std::optional<std::string> Text(int id) override { return m_texts ? m_texts->String(id) : std::nullopt; }
    MessageAnswer Show(int id, const std::string& text, MessageIcon icon, MessageButtons) override {
        boxes.push_back({id, text, icon});
        return MessageAnswer::Ok;
    }
    std::vector<Box> boxes;

private:
    const TextSource* m_texts;
};

// A folder of this run (the process id keeps the normal and the sanitizer build's runs apart), removed
// when the test program ends.
std::filesystem::path TempFolder(const std::string& name) {
    static struct Made {
        std::vector<std::filesystem::path> folders;
        ~Made() {
            std::error_code ignored;
            for (const auto& folder : folders)
                std::filesystem::remove_all(folder, ignored);
        }
    } made;
    const auto folder =
        std::filesystem::temp_directory_path() / ("zy-mura-gui-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    made.folders.push_back(folder);
    return folder;
}

// A grey field with a bright blob of about 2 L* at (600, 400).
std::string WriteBlobData(const std::filesystem::path& folder, const std::string& name) {
    std::vector<float> planes(3 * DataRecord::kPlaneValues);
    for (int y = 0; y < 980; ++y)
        for (int x = 0; x < 980; ++x) {
            const double r2 = (x - 600.0) * (x - 600.0) + (y - 400.0) * (y - 400.0);
            const float gain = static_cast<float>(1.0 + 0.05 * std::exp(-r2 / (2 * 40.0 * 40.0)));
            const std::size_t i = std::size_t(y) * 980 + std::size_t(x);
            planes[i] = 47.52f * gain;
            planes[DataRecord::kPlaneValues + i] = 50.0f * gain;
            planes[2 * DataRecord::kPlaneValues + i] = 54.45f * gain;
        }
    DataFile data;
    data.SetDefaults();
    data.SetPlanes(planes.data(), u"blob");
    const std::string path = (folder / (name + ".dzy")).string();
    EXPECT_EQ(data.Save(path), 0);
    return path;
}

// Bright and dark bands across the whole field: large areas, many edge pixels, wide values.
std::string WriteBandData(const std::filesystem::path& folder, const std::string& name) {
    std::vector<float> planes(3 * DataRecord::kPlaneValues);
    for (int y = 0; y < 980; ++y)
        for (int x = 0; x < 980; ++x) {
            const float gain = static_cast<float>(1.0 + 0.2 * std::sin(x * 2 * 3.14159265 / 60.0));
            const std::size_t i = std::size_t(y) * 980 + std::size_t(x);
            planes[i] = 47.52f * gain;
            planes[DataRecord::kPlaneValues + i] = 50.0f * gain;
            planes[2 * DataRecord::kPlaneValues + i] = 54.45f * gain;
        }
    DataFile data;
    data.SetDefaults();
    data.SetPlanes(planes.data(), u"bands");
    const std::string path = (folder / (name + ".dzy")).string();
    EXPECT_EQ(data.Save(path), 0);
    return path;
}

using guitest::DpiSuffix;
using guitest::UseChildFontResolution;

bool At144Dpi() {
    return guitest::At144DpiChild();
}

wxSize TextSize(wxWindow* w, const wxString& text) {
    wxClientDC dc(w);
    dc.SetFont(w->GetFont());
    return dc.GetMultiLineTextExtent(text);
}

std::string Describe(wxWindow* w) {
    return "control " + std::to_string(w->GetId()) + " \"" + w->GetLabel().utf8_string() + "\"";
}

// What a user would see cut or covered in a laid-out window: texts wider or higher than their
// control (labels, captions, edit lines, grid names and values, every grid row), controls outside
// the client area, and controls lying over one another (group boxes hold others and are left out).
std::vector<std::string> LayoutFaults(wxWindow* top) {
    std::vector<std::string> faults;
    const wxRect client(wxPoint(0, 0), top->GetClientSize());
    auto fits = [&](wxWindow* w, wxSize text, wxSize room, const std::string& what) {
        if (text.x > room.x || text.y > room.y)
            faults.push_back(Describe(w) + ": " + what + " " + std::to_string(text.x) + " x " +
                             std::to_string(text.y) + " in " + std::to_string(room.x) + " x " +
                             std::to_string(room.y));
    };
    std::vector<wxWindow*> leaves;
    for (wxWindow* w : top->GetChildren()) {
        if (!w->IsShown() || w->IsTopLevel()) continue;
        const wxRect r = w->GetRect();
        if (!client.Contains(r)) faults.push_back(Describe(w) + ": outside the client area");
        if (auto* group = dynamic_cast<CZyGroupBox*>(w)) {
            fits(w, TextSize(w, group->GetLabel()) + wxSize(16, 0), group->GetCaptionRect().GetSize(),
                 "caption");
            continue;
        }
        leaves.push_back(w);
        if (auto* label = dynamic_cast<wxStaticText*>(w)) {
            fits(w, TextSize(w, label->GetLabelText()), r.GetSize(), "label");
        } else if (auto* button = dynamic_cast<CZyBTButton*>(w)) {
            if (button->GetLabel().empty()) continue;
            const wxSize face =
                button->DrawWidth() > 0 ? wxSize(button->DrawWidth(), button->DrawHeight()) : r.GetSize();
            fits(w, TextSize(w, button->GetLabel()) + wxSize(8, 2), face, "caption");
            if (face.y < r.height) fits(w, face, wxSize(face.x, face.y - 1), "picture lower than the button");
        } else if (auto* box = dynamic_cast<CZyCKBox*>(w)) {
            const wxSize caption = TextSize(w, box->GetLabel());
            fits(w, caption + wxSize(box->PictureWidth() + box->TextGap(), 0), r.GetSize(), "caption");
            // the box grows with its caption (13 of 17 pixels at 96 dpi)
            if (box->PictureHeight() * 10 < caption.y * 6)
                faults.push_back(Describe(w) + ": box " + std::to_string(box->PictureHeight()) +
                                 " high beside a caption " + std::to_string(caption.y) + " high");
        } else if (auto* edit = dynamic_cast<ZyEditBox*>(w)) {
            fits(w, wxSize(TextSize(w, edit->GetValue()).x + 4, edit->GetCharHeight() + 2), r.GetSize(),
                 "text");
        } else if (auto* choice = dynamic_cast<wxChoice*>(w)) {
            fits(w, choice->GetBestSize(), r.GetSize() + wxSize(0, 0), "choice");
        } else if (auto* grid = dynamic_cast<CustomPropertyGridCtrl*>(w)) {
            const int names = grid->GetSplitterPosition();
            const wxSize room = grid->GetClientSize();
            const int rows = int(grid->GetRoot()->GetChildCount());
            fits(w, wxSize(room.x, rows * grid->GetRowHeight()), room, "rows");
            for (int k = 0; k < rows; ++k) {
                wxPGProperty* row = grid->GetRoot()->Item(unsigned(k));
                // the grid draws its texts 4 pixels into a cell; the splitter line takes one
                fits(w, TextSize(w, row->GetLabel()) + wxSize(5, 0), wxSize(names, room.y), "name");
                fits(w, TextSize(w, row->GetValueAsString()) + wxSize(5, 0), wxSize(room.x - names, room.y),
                     "value");
            }
        }
    }
    for (std::size_t a = 0; a < leaves.size(); ++a)
        for (std::size_t b = a + 1; b < leaves.size(); ++b)
            if (leaves[a]->GetRect().Intersects(leaves[b]->GetRect()))
                faults.push_back(Describe(leaves[a]) + " overlaps " + Describe(leaves[b]));
    return faults;
}

class MuraViewTest : public testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "views", wxPoint(20, 20), wxSize(560, 520));
        view = new CMuraImageView(frame, 1010, 0);
        view->SetSize(0, 0, 540, 540);
        view->SetImageSize(980, 980);
        view->m_trimRectShown = true;
        view->SetToolMode(CMuraImageView::kTrimTool);
        view->SetTrimRect({200, 200, 599, 599});
        frame->Bind(EVT_MURA_TRIM_CHANGED, [this](wxCommandEvent&) { ++trimChanges; });
        frame->Bind(EVT_MURA_VIEW_LBUTTONUP, [this](wxCommandEvent& e) { releases.push_back(e.GetInt()); });
        frame->Bind(EVT_MURA_VIEW_RBUTTONUP,
                    [this](wxCommandEvent& e) { releases.push_back(100 + e.GetInt()); });
        guitest::ShowAndPaint(frame);
    }
    void TearDown() override {
        frame->Destroy();
        guitest::Pump(30);
    }
    // Window pixel of an image pixel of the square view.
    wxPoint At(int x, int y) {
        const PixelRect p = view->State().ImageToClientRect(x, y, x, y);
        return {p.left + view->State().m_squareLeft + view->State().m_margin,
                p.top + view->State().m_squareTop + view->State().m_margin};
    }
    wxFrame* frame = nullptr;
    CMuraImageView* view = nullptr;
    int trimChanges = 0;
    std::vector<int> releases;
};

TEST_F(MuraViewTest, PressesSelectOrDeselectAndArrowsMoveOnlyASelectedRectangle) {
    const wxPoint inside = At(400, 400);
    guitest::Key(view, WXK_RIGHT);
    guitest::WaitForPaint();
    EXPECT_EQ(view->TrimRect().left, 200) << "no arrow before a press";

    guitest::MouseDown(view, inside);
    guitest::MouseUp(view, inside);
    guitest::WaitFor([&] { return releases.size() == 1; });
    EXPECT_EQ(view->Editor().HitCode(), MuraTrimEditor::kMove);
    EXPECT_TRUE(view->Editor().TrimActive());
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0], 0) << "the release names the data view's kind";

    trimChanges = 0;
    guitest::Key(view, WXK_RIGHT);
    guitest::WaitFor([&] { return view->TrimRect().left == 201; });
    EXPECT_EQ(view->TrimRect().left, 201);
    EXPECT_EQ(trimChanges, 1);

    // 6 window pixels outside the border: deselected, nothing moves.
    const PixelRect mapped = view->State().ImageToClientRect(201, 200, 600, 599);
    const wxPoint outside(mapped.left - 6 + view->State().m_squareLeft + view->State().m_margin,
                          At(400, 400).y);
    guitest::MouseDown(view, outside);
    guitest::MouseUp(view, outside);
    guitest::WaitFor([&] { return !view->Editor().TrimActive(); });
    EXPECT_FALSE(view->Editor().TrimActive());
    guitest::Key(view, WXK_RIGHT);
    guitest::WaitForPaint();
    EXPECT_EQ(view->TrimRect().left, 201);
}

TEST_F(MuraViewTest, RightSideDraggedPastTheLeftKeepsTheMinimumWidth) {
    const PixelRect mapped = view->State().ImageToClientRect(200, 200, 599, 599);
    const int ox = view->State().m_squareLeft + view->State().m_margin;
    const int oy = view->State().m_squareTop + view->State().m_margin;
    const wxPoint rightSide(mapped.right + ox, (mapped.top + mapped.bottom) / 2 + oy);
    guitest::MouseDown(view, rightSide);
    guitest::MouseTo(view, At(150, 400));
    guitest::WaitForPaint();
    guitest::MouseUp(view, At(150, 400));
    guitest::WaitFor([&] { return trimChanges >= 1; });
    EXPECT_EQ(view->TrimRect().left, 200);
    EXPECT_EQ(view->TrimRect().right, 299);
    EXPECT_GE(trimChanges, 1);
}

// A box or dialog that comes up mid-drag takes the mouse away: the view lets go without a toolkit
// assertion, the drag ends where it stood and the pointer moving afterwards moves nothing.
TEST_F(MuraViewTest, AWindowTakingTheMouseMidDragEndsTheDrag) {
    int assertions = 0;
    static int* counter = nullptr;
    counter = &assertions;
    const wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++*counter; });
    const PixelRect mapped = view->State().ImageToClientRect(200, 200, 599, 599);
    const int ox = view->State().m_squareLeft + view->State().m_margin;
    const int oy = view->State().m_squareTop + view->State().m_margin;
    const wxPoint rightSide(mapped.right + ox, (mapped.top + mapped.bottom) / 2 + oy);
    guitest::MouseDown(view, rightSide);
    ASSERT_TRUE(view->HasCapture());
    ASSERT_TRUE(view->Editor().Dragging());
    {
        wxDialog box(frame, wxID_ANY, "box");
        box.CallAfter([&box] { box.EndModal(wxID_OK); });
        box.ShowModal(); // takes the mouse from the view, as a message box does
    }
    guitest::WaitForPaint();
    EXPECT_EQ(assertions, 0);
    EXPECT_FALSE(view->HasCapture());
    EXPECT_FALSE(view->Editor().Dragging());
    const MuraTrimRect before = view->TrimRect();
    guitest::MouseTo(view, At(700, 400));
    guitest::MouseUp(view, At(700, 400));
    guitest::WaitForPaint();
    EXPECT_EQ(view->TrimRect(), before);
    wxSetAssertHandler(previous);
}

// A press on a grip shows the held grip until the release, a press inside the moving hand; free, the
// grip's direction.
TEST_F(MuraViewTest, APressedGripShowsTheHeldCursorUntilTheRelease) {
    const PixelRect mapped = view->State().ImageToClientRect(200, 200, 599, 599);
    const int ox = view->State().m_squareLeft + view->State().m_margin;
    const int oy = view->State().m_squareTop + view->State().m_margin;
    const wxPoint rightSide(mapped.right + ox, (mapped.top + mapped.bottom) / 2 + oy);
    auto shows = [this](unsigned id) {
        return guitest::WaitFor([&] { return view->GetCursor().IsSameAs(ProgramCursor(id, view)); }, 10000);
    };
    guitest::MouseTo(view, rightSide);
    EXPECT_TRUE(shows(362)) << "free: the side's direction";
    guitest::MouseDown(view, rightSide);
    EXPECT_TRUE(shows(887)) << "pressed";
    guitest::MouseTo(view, rightSide + wxPoint(12, 0));
    EXPECT_TRUE(shows(887)) << "dragged";
    guitest::MouseUp(view, rightSide + wxPoint(12, 0));
    EXPECT_TRUE(shows(362)) << "released";
    guitest::MouseDown(view, At(400, 400));
    EXPECT_TRUE(shows(889)) << "the inside pressed";
    guitest::MouseUp(view, At(400, 400));
    EXPECT_TRUE(shows(888));
}

// The trim rectangle goes through the drawing library: its inner line in the idle colour, in the
// selected colour once pressed; without the library only the picture shows.
TEST_F(MuraViewTest, TrimRectangleIsDrawnThroughTheDrawingLibrary) {
    // a point on the inner line of the left side, away from its handle
    auto innerLine = [this] {
        const PixelRect mapped = view->State().ImageToClientRect(200, 200, 600, 600);
        return wxPoint(mapped.left + 1 + view->State().m_squareLeft,
                       mapped.top + (mapped.bottom - mapped.top) / 4 + view->State().m_squareTop);
    };
    EXPECT_NE(guitest::PixelAt(view, innerLine()), 0xF0F000u) << "no library, no overlay";

    views::DrawingLibrary drawing;
    ASSERT_EQ(drawing.Load(), views::DrawingLibrary::Loaded);
    auto* drawn = new CMuraImageView(frame, 1011, 0, &drawing);
    view->Destroy();
    view = drawn;
    view->SetSize(0, 0, 540, 540);
    view->SetImageSize(980, 980);
    view->m_trimRectShown = true;
    view->SetToolMode(CMuraImageView::kTrimTool);
    view->SetTrimRect({200, 200, 599, 599});
    view->Refresh();
    guitest::WaitFor([&] { return guitest::PixelAt(view, innerLine()) == 0xF0F000u; });
    EXPECT_EQ(guitest::PixelAt(view, innerLine()), 0xF0F000u);
    guitest::MouseDown(view, At(400, 400));
    guitest::MouseUp(view, At(400, 400));
    guitest::WaitFor([&] { return guitest::PixelAt(view, innerLine()) == 0x33CCFFu; });
    EXPECT_EQ(guitest::PixelAt(view, innerLine()), 0x33CCFFu) << "selected";
}

TEST(MuraDialogsGui, ProcessingOptionsRefuseOutOfRangeAndCancelChangesNothing) {
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    RecordingMessages messages(&texts);
    MuraSettingsRecord settings;
    {
        CMuraProcessingOptions dialog(nullptr, settings, &texts, messages);
        dialog.InitDialog();
        auto* width = wxDynamicCast(dialog.FindWindow(CMuraProcessingOptions::kWidthEdit), ZyEditBox);
        ASSERT_NE(width, nullptr);
        EXPECT_TRUE(width->SetValue("10000"));
        EXPECT_TRUE(dialog.TransferDataFromWindow());
        EXPECT_EQ(dialog.Settings().OperationWidth, 10000.0);
        EXPECT_FALSE(width->SetValue("1.234")) << "no third decimal";
        EXPECT_TRUE(width->SetValue("10000.01"));
        EXPECT_FALSE(dialog.TransferDataFromWindow());
        ASSERT_EQ(messages.boxes.size(), 1u);
        // the bounds with the sizes' two decimals
        EXPECT_EQ(messages.boxes[0].id, res::IDS_ENTER_NUMBER_RANGE_DECIMALS);
        EXPECT_EQ(messages.boxes[0].text, "Please enter a number between 0.01 and 10000.00.");
        EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Warning);
        EXPECT_EQ(dialog.Settings().OperationWidth, 10000.0) << "a refused OK keeps the last taken values";
    }
    EXPECT_EQ(settings.OperationWidth, MuraSettingsRecord{}.OperationWidth);
}

TEST(MuraDialogsGui, DetailDialogCommonValueAndReferenceRange) {
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    RecordingMessages messages(&texts);
    MuraSettingsRecord settings;
    CMuraDetailDialog dialog(nullptr, settings, &texts, messages);
    dialog.InitDialog();
    auto* common = wxDynamicCast(dialog.FindWindow(CMuraDetailDialog::kCommonValue), CZyCKBox);
    auto* refX = wxDynamicCast(dialog.FindWindow(CMuraDetailDialog::kReferenceX), ZyEditBox);
    ASSERT_NE(common, nullptr);
    ASSERT_NE(refX, nullptr);
    EXPECT_FALSE(refX->IsEnabled());
    wxCommandEvent click(wxEVT_CHECKBOX, CMuraDetailDialog::kCommonValue);
    common->SetCheck(0);
    common->ProcessWindowEvent(click);
    EXPECT_TRUE(refX->IsEnabled());
    EXPECT_TRUE(refX->SetValue("0.04"));
    EXPECT_FALSE(dialog.TransferDataFromWindow());
    ASSERT_EQ(messages.boxes.size(), 1u);
    // the reference white has the toolkit's general range message
    EXPECT_EQ(messages.boxes[0].id, res::IDS_ENTER_NUMBER_RANGE);
    EXPECT_EQ(messages.boxes[0].text, "Please enter a number between 0.05 and 100000.");
    EXPECT_TRUE(refX->SetValue("0.05"));
    EXPECT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(dialog.Settings().ReferenceX, 0.05);
    EXPECT_EQ(dialog.Settings().UseCommonValue, 0);
}

// A work folder that cannot be made (its parent is a file) ends the run as failed, with the folder's
// path in the message, instead of leaving the window open for ever.
TEST(MuraDialogsGui, ProgressEndsAsFailedWhenTheWorkFolderCannotBeMade) {
    RecordingMessages messages;
    const auto folder = TempFolder("folder");
    { std::ofstream(folder / "file") << "x"; }
    CMuraProgress::Job job;
    job.engine = MuraLibrary::Acquire();
    ASSERT_NE(job.engine, nullptr);
    job.workFolder = folder / "file" / "work";
    job.planes = std::make_shared<const std::vector<float>>(3 * DataRecord::kPlaneValues, 50.0f);
    {
        CMuraProgress progress(nullptr, job, nullptr, messages);
        EXPECT_EQ(progress.Run(), ZyDialog::kIdCancel);
        EXPECT_EQ(progress.Outcome().kind, MuraRunOutcome::Kind::FolderFailed);
    }
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].id, res::IDS_FOLDER_CREATE_FAILED);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_NE(messages.boxes[0].text.find("\n" + (folder / "file" / "work").string()), std::string::npos);
    MuraLibrary::Release(job.engine);
}

// The evaluator is told to go on at every step (non-zero), and nothing stops a run: Escape, closing
// the window and an end asked for from outside are refused while it works. A run the evaluator ends by itself
// with a failure closes the window as cancelled, after message 40076, with no results.
TEST(MuraDialogsGui, ProgressTellsTheEvaluatorToGoOnAndOnlyTheEvaluatorEndsIt) {
    const auto folder = TempFolder("callback");
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    const std::string failedText = texts.String(40076).value_or("");
    ASSERT_FALSE(failedText.empty());
    for (const int runResult : {0, -3}) {
        SCOPED_TRACE(runResult);
        RecordingMessages messages(&texts);
        RecordingMuraEngine engine;
        std::vector<int> answers;
        std::atomic<bool> release{false};
        engine.run = [&](MuraProgressCallback callback, void* context) {
            for (const int step : {0, 3, 2, 5})
                answers.push_back(callback(context, step));
            // holds the run until the window has been tried (at most ten seconds, so a failing test ends)
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!release && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (runResult == 0) answers.push_back(callback(context, 15));
            return runResult;
        };
        CMuraProgress::Job job;
        job.engine = &engine;
        job.workFolder = folder / "work";
        job.planes = std::make_shared<const std::vector<float>>(3 * DataRecord::kPlaneValues, 50.0f);
        CMuraProgress progress(nullptr, job, &texts, messages);
        ModalScript script;
        bool tried = false;
        script.Then([&](wxDialog& dialog) {
            EXPECT_TRUE(guitest::WaitFor([&] { return progress.BarPosition() == 5; }));
            guitest::Key(&dialog, WXK_ESCAPE);
            dialog.Close();
            guitest::WaitForPaint();
            EXPECT_TRUE(dialog.IsModal()) << "Escape and the close box do not stop a run";
            EXPECT_TRUE(dialog.IsShown());
            // nor an end asked for by its owner (the mura window's own end passes a Cancel up to it)
            wxCommandEvent cancel(wxEVT_BUTTON, ZyDialog::kIdCancel);
            dialog.ProcessWindowEvent(cancel);
            dialog.EndModal(ZyDialog::kIdCancel);
            guitest::WaitForPaint();
            EXPECT_TRUE(dialog.IsModal()) << "ended from outside while the evaluator works";
            tried = true;
            release = true; // the window now ends when the evaluator returns
        });
        const int result = progress.Run();
        EXPECT_TRUE(tried);
        EXPECT_EQ(script.Unexpected(), 0);
        for (const int answer : answers)
            EXPECT_NE(answer, 0) << "non-zero tells the evaluator to go on";
        if (runResult == 0) {
            EXPECT_EQ(answers.size(), 5u);
            EXPECT_EQ(result, ZyDialog::kIdOk);
            EXPECT_EQ(progress.Outcome().kind, MuraRunOutcome::Kind::Done);
            EXPECT_EQ(progress.BarPosition(), 15);
            EXPECT_TRUE(messages.boxes.empty());
            EXPECT_NE(std::find(engine.calls.begin(), engine.calls.end(), "GetMaxC"), engine.calls.end())
                << "the results are read";
        } else {
            EXPECT_EQ(result, ZyDialog::kIdCancel);
            EXPECT_EQ(progress.Outcome().kind, MuraRunOutcome::Kind::RunFailed);
            ASSERT_EQ(messages.boxes.size(), 1u);
            EXPECT_EQ(messages.boxes[0].id, res::IDS_MURA_RUN_FAILED);
            EXPECT_EQ(messages.boxes[0].text, failedText);
            EXPECT_EQ(std::find(engine.calls.begin(), engine.calls.end(), "GetMaxC"), engine.calls.end())
                << "no results after a failed run";
        }
    }
}

TEST(MuraWindowGui, EvaluatesABlobAndShowsItInThreeLanguages) {
    UseChildFontResolution();
    const auto folder = TempFolder("run");
    std::vector<std::string> paths = {WriteBlobData(folder, "A"), WriteBlobData(folder, "B")};
    views::DrawingLibrary drawing;
    ASSERT_EQ(drawing.Load(), views::DrawingLibrary::Loaded);
    for (const auto& [code, suffix] :
         {std::pair<int, const char*>{0x0409, "en"}, {0x0411, "ja"}, {0x0804, "zh"}}) {
        LanguageLibrary library;
        ASSERT_TRUE(library.Load(LanguageLibrary::FileName(std::uint16_t(code)))) << library.Error();
        LanguageTexts texts(library);
        RecordingMessages messages(&texts);
        {
            auto* options = new CMuraProcessingOptions(nullptr, MuraSettingsRecord{}, &texts, messages);
            options->InitDialog();
            guitest::ShowAndPaint(options);
            guitest::SaveScreenshot(options, std::string("mura_processing_options_") + suffix + DpiSuffix());
            options->Destroy();
            auto* detail = new CMuraDetailDialog(nullptr, MuraSettingsRecord{}, &texts, messages);
            detail->InitDialog();
            guitest::ShowAndPaint(detail);
            guitest::SaveScreenshot(detail, std::string("mura_detail_") + suffix + DpiSuffix());
            detail->Destroy();
            auto* progress = new CMuraProgress(nullptr, CMuraProgress::Job{}, &texts, messages);
            progress->InitDialog();
            guitest::ShowAndPaint(progress);
            guitest::SaveScreenshot(progress, std::string("mura_progress_") + suffix + DpiSuffix());
            progress->Destroy();
        }
        MuraDialogServices services;
        services.texts = &texts;
        services.workFolder = folder / "work";
        services.menus = [&library](int id) { return library.Menu(id); };
        services.drawing = &drawing;
        auto* dialog = new CMuraDialog(nullptr, paths, services, messages);
        ASSERT_TRUE(dialog->HasEvaluator());
        ModalScript script;
        script.Then([](wxDialog&) {}); // the mura window itself, ended by the check below
        script.Then([](wxDialog& options) { options.EndModal(ZyDialog::kIdOk); });
        script.Then([](wxDialog&) {}); // the progress ends by itself
        bool checked = false;
        bool started = false;
        dialog->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
            event.Skip();
            if (started || dialog->Results() == nullptr) return;
            started = true;
            // after the first evaluation has ended
            dialog->CallAfter([&] {
                const MuraResults* results = dialog->Results();
                EXPECT_GT(results->bright1, 0.0);
                EXPECT_EQ(results->dark1, 0.0);
                EXPECT_TRUE(dialog->View(1)->HasPicture());
                EXPECT_EQ(dialog->GridValue(1100, 0), "0.00");
                EXPECT_EQ(dialog->GridValue(1092, 0), "") << "a heading row";
                EXPECT_EQ(dialog->GridValue(1092, 11),
                          FormatMuraValue(results->maxC, MuraValueFormat::Fixed2));
                EXPECT_EQ(dialog->Grid(1092)->GetRoot()->GetChildCount(), 12u);
                // the bright rows say what they hold: the largest deviation under "max.", the mean
                // under "mean"
                const bool english = std::string(suffix) == "en";
                const wxString maxWord = english ? "Max." : wxString::FromUTF8("最大");
                const wxString meanWord = english ? "Mean" : wxString::FromUTF8("平均");
                wxPGProperty* largest = dialog->Grid(1095)->GetRoot()->Item(1);
                wxPGProperty* mean = dialog->Grid(1095)->GetRoot()->Item(2);
                EXPECT_TRUE(largest->GetLabel().StartsWith(maxWord)) << largest->GetLabel().utf8_string();
                EXPECT_TRUE(mean->GetLabel().StartsWith(meanWord)) << mean->GetLabel().utf8_string();
                EXPECT_EQ(largest->GetValueAsString().utf8_string(),
                          FormatMuraValue(results->bright2, MuraValueFormat::Fixed2));
                EXPECT_EQ(mean->GetValueAsString().utf8_string(),
                          FormatMuraValue(results->bright3, MuraValueFormat::Fixed2));
                EXPECT_GT(results->bright2, results->bright3);
                EXPECT_TRUE(dialog->Grid(1096)->GetRoot()->Item(1)->GetLabel().StartsWith(maxWord));
                EXPECT_TRUE(dialog->Grid(1096)->GetRoot()->Item(2)->GetLabel().StartsWith(meanWord));
                // every value is shown whole
                guitest::WaitForPaint();
                for (const std::string& fault : LayoutFaults(dialog))
                    if (fault.find(": value ") != std::string::npos) ADD_FAILURE() << suffix << ": " << fault;
                EXPECT_EQ(dialog->ToolButtonPressed(), CMuraDialog::kToolNone);
                auto* none = wxDynamicCast(dialog->FindWindow(CMuraDialog::kToolNone), CZyBTButton);
                auto* zoomIn = wxDynamicCast(dialog->FindWindow(CMuraDialog::kToolZoomIn), CZyBTButton);
                EXPECT_TRUE(none->IsLatched());
                EXPECT_EQ(none->CurrentSlot(), StateImageSet::Pressed);
                EXPECT_FALSE(zoomIn->IsLatched());
                // zoom the uneven L* view: all result views follow, the viewport stays in the trim
                CMuraImageView* unevenL = dialog->View(2);
                unevenL->State().ZoomToRect(100, 100, 300, 300);
                dialog->OnResultViewButtonUp(6);
                EXPECT_GT(dialog->View(1)->State().m_zoom, 1.0f);
                EXPECT_EQ(dialog->View(1)->State().m_imageRect.left, unevenL->State().m_imageRect.left);
                const MuraTrimRect v = dialog->View(0)->m_viewportRect, t = dialog->LastRunTrim();
                EXPECT_GE(v.left, t.left);
                EXPECT_LE(v.right, t.right);
                EXPECT_GE(v.top, t.top);
                EXPECT_LE(v.bottom, t.bottom);
                dialog->FitResultViews();
                guitest::WaitForPaint();
                guitest::SaveScreenshot(dialog, std::string("mura_window_") + suffix + DpiSuffix());
                checked = true;
                dialog->EndModal(ZyDialog::kIdCancel);
            });
        });
        // The first evaluation starts from the window's own start-up; the check above runs after it.
        EXPECT_EQ(dialog->Run(), ZyDialog::kIdCancel);
        EXPECT_TRUE(checked);
        EXPECT_EQ(script.Unexpected(), 0);
        dialog->Destroy();
        guitest::Pump(30);
    }
}

// Input that reaches the mura window while its evaluation runs (queued before the progress came up) and
// as the results arrive: a step to other data, a new evaluation, the tools, the views' clicks and drags
// and the context menu wait for the run's end. Before, Next started a second run on the same evaluator
// inside the first one's loop and freed the data the first run was reading.
TEST(MuraWindowGui, InputWhileTheEvaluationRunsAndAsItsResultsArrive) {
    const auto folder = TempFolder("busy");
    std::vector<std::string> paths = {WriteBlobData(folder, "A"), WriteBlobData(folder, "B")};
    RecordingMessages messages;
    RecordingMuraEngine engine;
    std::atomic<int> running{0}, runs{0};
    std::atomic<bool> overlapped{false}, release{false};
    engine.run = [&](MuraProgressCallback callback, void* context) {
        if (running++ > 0) overlapped = true;
        ++runs;
        callback(context, 3);
        // held until the window has had its input (at most ten seconds, so a failing test ends)
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!release && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        callback(context, 15);
        --running;
        return 0;
    };
    MuraDialogServices services;
    services.workFolder = folder / "work";
    services.engine = &engine;
    auto* dialog = new CMuraDialog(nullptr, paths, services, messages);
    // every command and view of the window, as input queued behind the progress's start would reach it
    auto input = [dialog] {
        for (const int id :
             {CMuraDialog::kNext, CMuraDialog::kPrevious, CMuraDialog::kRecalculate, CMuraDialog::kToolZoomIn,
              CMuraDialog::kToolFit, CMuraDialog::kToolPan, CMuraDialog::kToolNone, CMuraDialog::kDefault}) {
            wxCommandEvent click(wxEVT_BUTTON, id);
            click.SetEventObject(dialog->FindWindow(id));
            dialog->ProcessWindowEvent(click);
        }
        for (int k = 0; k < 5; ++k) {
            CMuraImageView* view = dialog->View(k);
            const wxSize size = view->GetClientSize();
            for (const auto& [type, x] : {std::pair{wxEVT_LEFT_DOWN, size.x / 3},
                                          {wxEVT_MOTION, size.x / 3 + 70},
                                          {wxEVT_LEFT_UP, size.x / 3 + 70},
                                          {wxEVT_RIGHT_DOWN, size.x / 2},
                                          {wxEVT_RIGHT_UP, size.x / 2}}) {
                wxMouseEvent mouse(type);
                mouse.SetPosition(wxPoint(x, size.y * 2 / 3));
                mouse.SetEventObject(view);
                view->ProcessWindowEvent(mouse);
            }
            for (const int key : {int(WXK_SHIFT), int(WXK_PAGEUP), int('K'), int('D')}) {
                wxKeyEvent down(wxEVT_KEY_DOWN);
                down.m_keyCode = key;
                view->ProcessWindowEvent(down);
            }
        }
    };
    bool checked = false;
    ModalScript script;
    script.Then([](wxDialog&) {}); // the mura window itself, ended by the check below
    script.Then([](wxDialog& options) { options.EndModal(ZyDialog::kIdOk); });
    script.Then([&](wxDialog& shown) {
        auto& progress = dynamic_cast<CMuraProgress&>(shown);
        EXPECT_TRUE(guitest::WaitFor([&] { return runs == 1 && progress.BarPosition() == 3; }));
        input();
        EXPECT_EQ(dialog->DataList().CurrentIndex(), 0) << "a step to other data during the run";
        release = true;
        // and as the results arrive: the run's end is queued right behind its last step
        EXPECT_TRUE(guitest::WaitFor([&] { return progress.BarPosition() == 15; }));
        input();
        dialog->CallAfter(input);
    });
    dialog->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        event.Skip();
        if (checked || dialog->Results() == nullptr) return;
        checked = true;
        dialog->CallAfter([&] {
            EXPECT_EQ(runs, 1);
            EXPECT_EQ(dialog->DataList().CurrentIndex(), 0);
            EXPECT_FALSE(overlapped) << "two runs on one evaluator";
            dialog->EndModal(ZyDialog::kIdCancel);
        });
    });
    release = false;
    EXPECT_EQ(dialog->Run(), ZyDialog::kIdCancel);
    release = true;
    EXPECT_TRUE(checked);
    EXPECT_EQ(script.Unexpected(), 0) << "a second progress opened";
    dialog->Destroy();
    guitest::Pump(30);
}

TEST(MuraWindowGui, LayoutAt144Dpi) {
    if (At144Dpi()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("MuraWindowGui.LayoutFitsTheTextInThreeLanguages");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

namespace {

// Where the X server shows a top-level window with the frame the window manager put around it.
wxRect FramedOnScreen(wxWindow* window) {
    struct Rectangle {
        int x, y, width, height;
    };
    static const auto widgetWindow = guitest::GtkCall<void* (*)(void*)>("gtk_widget_get_window");
    static const auto frameExtents =
        guitest::GtkCall<void (*)(void*, Rectangle*)>("gdk_window_get_frame_extents");
    void* gdkWindow = widgetWindow != nullptr ? widgetWindow(window->GetHandle()) : nullptr;
    if (gdkWindow == nullptr || frameExtents == nullptr) return {};
    Rectangle r{};
    frameExtents(gdkWindow, &r);
    return {r.x, r.y, r.width, r.height};
}

std::string Text(const wxRect& r) {
    std::ostringstream out;
    out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
    return out.str();
}

} // namespace

// Under a window manager at 144 dpi on a 1920 x 1080 screen every opening of the mura window lies
// inside the work area with its frame, its bottom row of buttons whole: the toolkit knows the frame's
// height only once the window manager has framed the window (a later opening read none before it was
// shown and came up 1080 high with its title bar above). Run in a child on a display of its own with
// openbox.
TEST(MuraWindowGui, EveryOpeningFitsTheWorkAreaUnderAWindowManager) {
    if (std::getenv("ZY_TEST_WINDOW_MANAGER") != nullptr) GTEST_SKIP() << "the child itself";
    const std::filesystem::path state =
        std::filesystem::temp_directory_path() / ("zy-mura-wm-" + std::to_string(::getpid()));
    const guitest::ChildResult started = guitest::RunChild(
        {"/bin/bash", ZY_XVFB_FIXTURE, "start", state.string(), "1920x1080x24", "144", "openbox"}, 60000);
    std::string display;
    std::getline(std::ifstream(state / "display"), display);
    ASSERT_TRUE(started.exitCode == 0 && !display.empty()) << started.output;
    const guitest::ChildResult child = guitest::RunChild(
        {"/usr/bin/env", "DISPLAY=" + display, "XAUTHORITY=" + (state / "Xauthority").string(),
         "GDK_DPI_SCALE=1.5", "ZY_TEST_WINDOW_MANAGER=1",
         std::filesystem::read_symlink("/proc/self/exe").string(),
         "--gtest_filter=MuraWindowGui.OpeningsUnderAWindowManager"},
        180000);
    guitest::RunChild({"/bin/bash", ZY_XVFB_FIXTURE, "stop", state.string()}, 30000);
    std::filesystem::remove_all(state);
    EXPECT_EQ(0, child.exitCode) << child.output;
}

TEST(MuraWindowGui, OpeningsUnderAWindowManager) {
    if (std::getenv("ZY_TEST_WINDOW_MANAGER") == nullptr)
        GTEST_SKIP() << "run by EveryOpeningFitsTheWorkAreaUnderAWindowManager";
    UseChildFontResolution();
    ASSERT_EQ(wxSize(1920, 1080), wxGetDisplaySize());
    const wxRect work = wxDisplay(0u).GetClientArea();
    const auto folder = TempFolder("wm");
    std::vector<std::string> paths = {WriteBlobData(folder, "A")};
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    RecordingMessages messages(&texts);
    // the main window's place when the program starts
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(60, 60), wxSize(1400, 900));
    guitest::ShowAndPaint(owner);
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        MuraDialogServices services;
        services.texts = &texts;
        services.workFolder = folder / "work";
        auto* dialog = new CMuraDialog(owner, paths, services, messages);
        wxRect framed, client;
        ModalScript script;
        script.Then([](wxDialog&) {}); // the mura window, ended by its options' Cancel
        script.Then([&](wxDialog& options) {
            // the window manager frames the window under its options: once its frame stays put
            wxRect last;
            guitest::WaitFor([&] {
                const wxRect now = FramedOnScreen(dialog);
                const bool still = now == last && now.height > dialog->GetClientSize().y;
                last = now;
                return still && work.Contains(now);
            });
            guitest::WaitForPaint();
            framed = FramedOnScreen(dialog);
            client = wxRect(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize());
            if (opening == 2) {
                const wxImage screen = zy::platform::GrabScreen(work);
                if (screen.IsOk())
                    screen.SaveFile("screenshots/mura_window_second_opening_window_manager_144dpi.png",
                                    wxBITMAP_TYPE_PNG);
            }
            options.EndModal(ZyDialog::kIdCancel);
        });
        EXPECT_EQ(dialog->Run(), ZyDialog::kIdCancel);
        EXPECT_EQ(script.Unexpected(), 0);
        EXPECT_GT(framed.height, client.height) << "not framed by the window manager";
        EXPECT_TRUE(work.Contains(framed))
            << "the framed window " << Text(framed) << " in the work area " << Text(work);
        EXPECT_TRUE(framed.Contains(client)) << "the client area " << Text(client);
        // the bottom row of buttons lies on the screen
        auto* cancel = dialog->FindWindow(ZyDialog::kIdCancel);
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(work.Contains(cancel->GetScreenRect())) << "Cancel at " << Text(cancel->GetScreenRect());
        dialog->Destroy();
        guitest::Pump(30);
    }
    owner->Destroy();
    guitest::Pump(30);
}

// "copy image" carries the copy picture where Windows showed it as the item's check mark; the
// values menu has no picture.
TEST(MuraWindowGui, CopyImageItemShowsTheCopyPicture) {
    const auto folder = TempFolder("menu");
    std::vector<std::string> paths = {WriteBlobData(folder, "A")};
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    MuraDialogServices services;
    services.workFolder = folder / "work";
    services.menus = [&library](int id) { return library.Menu(id); };
    RecordingMessages messages;
    auto* dialog = new CMuraDialog(nullptr, paths, services, messages);
    std::unique_ptr<wxMenu> image(dialog->BuildContextMenu(40063));
    ASSERT_NE(image, nullptr);
    const wxMenuItem* copy = image->FindItem(CMuraDialog::MenuItemOf(CMuraDialog::kCopyImage));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetBitmap().IsOk());
    EXPECT_LE(copy->GetBitmap().GetWidth(), 16);
    gboolean shown = FALSE;
    g_object_get(copy->GetMenuItem(), "always-show-image", &shown, nullptr);
    EXPECT_TRUE(shown) << "GTK 3 hides it otherwise";
    std::unique_ptr<wxMenu> values(dialog->BuildContextMenu(40075));
    ASSERT_NE(values, nullptr);
    const wxMenuItem* copyValues = values->FindItem(CMuraDialog::MenuItemOf(CMuraDialog::kCopyValues));
    ASSERT_NE(copyValues, nullptr);
    EXPECT_FALSE(copyValues->GetBitmap().IsOk());
    // the chosen item reaches its command: the summary lands on the clipboard
    wxCommandEvent chosen(wxEVT_MENU, copyValues->GetId());
    dialog->ProcessWindowEvent(chosen);
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    const wxString copied = text.GetText();
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 11) << "twelve lines";
    dialog->Destroy();
    guitest::Pump(30);
}

// The window ended and deleted while a press in a view holds the mouse (the release not come yet):
// the view lets the mouse go as it is destroyed (the toolkit asserted, seen under random input).
TEST(MuraWindowGui, AWindowDeletedMidPressLeavesNoMouseCapture) {
    const auto folder = TempFolder("capture");
    std::vector<std::string> paths = {WriteBlobData(folder, "A")};
    RecordingMessages messages;
    MuraDialogServices services;
    services.workFolder = folder / "work";
    auto* dialog = new CMuraDialog(nullptr, paths, services, messages);
    guitest::ShowAndPaint(dialog);
    CMuraImageView* view = dialog->View(4);
    wxUIActionSimulator input;
    const wxRect area = view->GetScreenRect();
    input.MouseMove(area.x + area.width / 2, area.y + area.height / 2);
    guitest::WaitForPaint();
    input.MouseDown(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(guitest::WaitFor([&] { return view->HasCapture(); }));
    dialog->Destroy();
    guitest::Pump(30);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    input.MouseUp(wxMOUSE_BTN_RIGHT);
    guitest::WaitForPaint();
}

// Every window in every language, at 96 dpi here and at 144 dpi in a child run: nothing cut, nothing
// covered. The child also takes the 144-dpi pictures of the dialogs.
TEST(MuraWindowGui, LayoutFitsTheTextInThreeLanguages) {
    UseChildFontResolution();
    const auto folder = TempFolder("layout");
    std::vector<std::string> paths = {WriteBlobData(folder, "A")};
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        RecordingMessages messages(&texts);
        auto check = [&](wxDialog* dialog, const std::string& name) {
            EXPECT_EQ(TextDpi(dialog), At144Dpi() ? 144 : 96);
            dialog->InitDialog();
            guitest::ShowAndPaint(dialog);
            for (const std::string& fault : LayoutFaults(dialog))
                ADD_FAILURE() << name << " " << suffix << DpiSuffix() << ": " << fault;
            for (const std::string& fault : guitest::CaptionedButtonFaults(dialog))
                ADD_FAILURE() << name << " " << suffix << DpiSuffix() << ": " << fault;
            if (At144Dpi()) guitest::SaveScreenshot(dialog, name + "_" + suffix + DpiSuffix());
            dialog->Destroy();
        };
        check(new CMuraProcessingOptions(nullptr, MuraSettingsRecord{}, &texts, messages),
              "mura_processing_options");
        check(new CMuraDetailDialog(nullptr, MuraSettingsRecord{}, &texts, messages), "mura_detail");
        check(new CMuraProgress(nullptr, CMuraProgress::Job{}, &texts, messages), "mura_progress");
        MuraDialogServices services;
        services.texts = &texts;
        services.workFolder = folder / "work";
        auto* dialog = new CMuraDialog(nullptr, paths, services, messages);
        dialog->InitDialog();
        guitest::ShowAndPaint(dialog);
        // a 1080-line screen at 144 dpi holds it whole
        const wxRect area = wxDisplay(0u).GetClientArea();
        EXPECT_TRUE(area.Contains(dialog->GetScreenRect()))
            << "mura_window " << suffix << DpiSuffix() << ": " << dialog->GetScreenRect().x << ","
            << dialog->GetScreenRect().y << " " << dialog->GetScreenRect().width << "x"
            << dialog->GetScreenRect().height;
        for (const std::string& fault : LayoutFaults(dialog))
            ADD_FAILURE() << "mura_window " << suffix << DpiSuffix() << ": " << fault;
        for (const std::string& fault : guitest::CaptionedButtonFaults(dialog))
            ADD_FAILURE() << "mura_window " << suffix << DpiSuffix() << ": " << fault;
        if (At144Dpi())
            guitest::SaveScreenshot(dialog, std::string("mura_window_layout_") + suffix + DpiSuffix());
        dialog->Destroy();
        guitest::Pump(30);
    });
}

// No data to evaluate: message 40062 and the window ends at once, shown to no one.
TEST(MuraWindowGui, NoDataShowsItsMessageAndEnds) {
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    RecordingMessages messages(&texts);
    std::vector<std::string> paths;
    MuraDialogServices services;
    services.texts = &texts;
    services.workFolder = TempFolder("none") / "work";
    auto* dialog = new CMuraDialog(nullptr, paths, services, messages);
    ModalScript none;
    EXPECT_EQ(dialog->Run(), ZyDialog::kIdCancel);
    EXPECT_EQ(none.Unexpected(), 0);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].id, res::IDS_MURA_NO_DATA);
    EXPECT_EQ(messages.boxes[0].text, texts.String(res::IDS_MURA_NO_DATA).value_or("?"));
    dialog->Destroy();
    guitest::Pump(30);
}

// A window ended before its start-up ran (Escape at once on a busy machine) opens no processing
// options once it is gone: they opened over a dialog on its way to deletion, which took them with it
// (a crash).
TEST(MuraWindowGui, EndedBeforeItsStartOpensNoProcessingOptions) {
    const auto folder = TempFolder("ended");
    std::vector<std::string> paths = {WriteBandData(folder, "A")};
    RecordingMessages messages;
    MuraDialogServices services;
    services.workFolder = folder / "work";
    auto* dialog = new CMuraDialog(nullptr, paths, services, messages);
    // the window's loop ends before it has run anything: the hook answers it unseen
    ModalScript none;
    EXPECT_EQ(dialog->Run(), wxID_CANCEL);
    dialog->Destroy();
    guitest::WaitForPaint();
    EXPECT_EQ(none.Unexpected(), 1)
        << "the mura window only, ended unseen: the processing options opened over the ended window";
}

// Wide results (large areas, many edge pixels) are shown whole: each grid's value column is as wide
// as its widest value after the run.
TEST(MuraWindowGui, ResultGridsShowTheirWidestValuesWhole) {
    const auto folder = TempFolder("wide");
    std::vector<std::string> paths = {WriteBandData(folder, "A")};
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    RecordingMessages messages(&texts);
    MuraDialogServices services;
    services.texts = &texts;
    services.workFolder = folder / "work";
    auto* dialog = new CMuraDialog(nullptr, paths, services, messages);
    ModalScript script;
    script.Then([](wxDialog&) {}); // the mura window, ended below
    script.Then([](wxDialog& options) { options.EndModal(ZyDialog::kIdOk); });
    script.Then([](wxDialog&) {}); // the first run's progress
    bool checked = false;
    dialog->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        event.Skip();
        if (checked || dialog->Results() == nullptr) return;
        checked = true;
        dialog->CallAfter([&] {
            guitest::WaitForPaint();
            int wide = 0; // values of six characters or more, which the grids' first layout cuts
            for (int grid : CMuraDialog::kGridIds)
                for (unsigned k = 0; k < dialog->Grid(grid)->GetRoot()->GetChildCount(); ++k)
                    wide += dialog->GridValue(grid, int(k)).size() >= 6 ? 1 : 0;
            EXPECT_GE(wide, 3) << "the fixture gives wide values";
            for (const std::string& fault : LayoutFaults(dialog))
                if (fault.find(": value ") != std::string::npos) ADD_FAILURE() << fault;
            guitest::SaveScreenshot(dialog, "mura_window_wide_values_en");
            // a value cut all the same (the names' share widened) shows whole as the tool tip
            CustomPropertyGridCtrl* grid = dialog->Grid(1094);
            grid->SetNameColumnPercent(95);
            guitest::WaitForPaint();
            const wxPoint value(grid->GetSplitterPosition() + 6, grid->GetRowHeight() / 2);
            guitest::MouseTo(grid, value);
            guitest::MouseTo(grid, value + wxPoint(1, 0));
            EXPECT_EQ(grid->GetToolTipText().utf8_string(), dialog->GridValue(1094, 0));
            dialog->EndModal(ZyDialog::kIdCancel);
        });
    });
    EXPECT_EQ(dialog->Run(), ZyDialog::kIdCancel);
    EXPECT_TRUE(checked);
    EXPECT_EQ(script.Unexpected(), 0);
    dialog->Destroy();
    guitest::Pump(30);
}

// A listed file that exists but does not load: one error box with its path, nothing evaluated, and
// nothing of the previous data left on show under the new name.
TEST(MuraWindowGui, UnreadableListedFileShowsNoStaleResults) {
    RecordingMessages messages;
    const auto folder = TempFolder("unreadable");
    const std::string broken = (folder / "B.dzy").string();
    { std::ofstream(broken) << "not a data file"; }
    std::vector<std::string> paths = {WriteBlobData(folder, "A"), broken};
    MuraDialogServices services;
    services.workFolder = folder / "work";
    auto* dialog = new CMuraDialog(nullptr, paths, services, messages);
    ModalScript script;
    script.Then([](wxDialog&) {}); // the mura window, ended below
    script.Then([](wxDialog& options) { options.EndModal(ZyDialog::kIdOk); });
    script.Then([](wxDialog&) {}); // the first run's progress
    bool checked = false;
    dialog->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        event.Skip();
        if (checked || dialog->Results() == nullptr) return;
        checked = true;
        dialog->CallAfter([&] {
            ASSERT_TRUE(dialog->View(1)->HasPicture());
            messages.boxes.clear();
            dialog->OnNextData();
            ASSERT_EQ(messages.boxes.size(), 1u);
            EXPECT_EQ(messages.boxes[0].id, res::IDS_FILE_UNREADABLE);
            EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
            EXPECT_NE(messages.boxes[0].text.find(" - " + broken), std::string::npos);
            EXPECT_EQ(dialog->Results(), nullptr);
            EXPECT_EQ(dialog->GridValue(1092, 1), "-");
            EXPECT_FALSE(dialog->View(0)->HasPicture());
            EXPECT_FALSE(dialog->View(1)->HasPicture());
            EXPECT_FALSE(dialog->FindWindow(CMuraDialog::kRecalculate)->IsEnabled());
            EXPECT_EQ(dialog->DataList().Paths().size(), 2u) << "the file exists: it stays listed";
            dialog->EndModal(ZyDialog::kIdCancel);
        });
    });
    EXPECT_EQ(dialog->Run(), ZyDialog::kIdCancel);
    EXPECT_TRUE(checked);
    EXPECT_EQ(script.Unexpected(), 0);
    dialog->Destroy();
    guitest::Pump(30);
}

} // namespace

// A ".mura" file brings its whole record, trim included, into the window and its data view; a
// damaged one changes nothing; a name saved without extension gets ".mura". Both dialogs are offered
// the language library's filter.
// The median choice over the values a file or the registry can hold: the window takes a file only
// when its detail dialog can show the choice (others are refused with 725), and the detail dialog
// shows the median filter exactly when the evaluation is told to apply it (any value but 0).
TEST(MuraWindowGui, MedianChoiceAgreesBetweenFileDetailDialogAndEvaluation) {
    const auto folder = TempFolder("median");
    std::vector<std::string> paths = {WriteBlobData(folder, "A")};
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    struct Case {
        int median;
        bool fileTaken;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.median);
        RecordingMessages messages(&texts);
        MuraDialogServices services;
        services.texts = &texts;
        services.workFolder = folder / "work";
        MuraSettingsRecord stored;
        stored.OperationMedianFilter = c.median == 0 ? 1 : 0; // the window's value before the file
        MuraSettingsRecord written;
        written.OperationMedianFilter = c.median;
        const auto file = folder / ("Median" + std::to_string(c.median) + ".mura");
        ASSERT_EQ(0, SaveMuraSettingsFile(file, written));
        services.chooseSettingsFile = [&](bool, const std::string&) { return file.string(); };
        auto* window = new CMuraDialog(nullptr, paths, services, messages);
        window->InitDialog();
        const int before = window->Settings().OperationMedianFilter;
        window->OnOpenSettings();
        if (c.fileTaken) {
            EXPECT_TRUE(messages.boxes.empty());
            EXPECT_EQ(c.median, window->Settings().OperationMedianFilter);
        } else {
            EXPECT_EQ(1u, messages.boxes.size());
            if (!messages.boxes.empty())
                EXPECT_EQ(texts.String(725).value_or("?") + " - " + file.string(), messages.boxes[0].text);
            EXPECT_EQ(before, window->Settings().OperationMedianFilter);
        }
        window->Destroy();

        // the same value as the registry may give it
        stored.OperationMedianFilter = c.median;
        CMuraDetailDialog detail(nullptr, stored, &texts, messages);
        detail.InitDialog();
        auto* list = dynamic_cast<CZyCMBox*>(detail.FindWindow(CMuraDetailDialog::kMedianList));
        ASSERT_NE(list, nullptr);
        // the evaluator applies the median filter for every value but 0: entry 1, else "None"
        RecordingMuraEngine engine;
        PushMuraSettings(engine, stored, folder.string(), 0);
        const std::string told = "SetOperationMedianFilter(" + std::to_string(c.median) + ")";
        EXPECT_NE(engine.calls.end(), std::find(engine.calls.begin(), engine.calls.end(), told));
        EXPECT_EQ(c.median != 0 ? 1 : 0, list->GetSelection());
        guitest::Pump(10);
    }
}

// The open-settings button loses its hovered look once its file dialog, which took the pointer
// without a leave, has closed with the pointer elsewhere; the Title's text selected by the focus is
// no longer highlighted once the focus has moved on.
TEST(MuraWindowGui, OpenButtonAndTitleShowNoStaleHoverOrSelection) {
    const auto folder = TempFolder("stale-looks");
    std::vector<std::string> paths = {WriteBlobData(folder, "A")};
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    RecordingMessages messages(&texts);
    MuraDialogServices services;
    services.texts = &texts;
    services.workFolder = folder / "work";
    CMuraDialog* window = nullptr;
    wxWindow* open = nullptr;
    bool chooserUp = false;
    // a dialog over the button takes the pointer, as the file dialog does; it is cancelled with the
    // pointer away from the button
    services.chooseSettingsFile = [&](bool, const std::string&) {
        wxDialog chooser(window, wxID_ANY, "file", wxDefaultPosition, wxSize(400, 300));
        chooser.Move(open->GetScreenPosition() - wxPoint(200, 150));
        chooser.CallAfter([&] {
            chooserUp = guitest::WaitFor([&] { return chooser.IsShownOnScreen(); }, 5000);
            guitest::MouseTo(&chooser, wxPoint(20, 20));
            chooser.EndModal(wxID_CANCEL);
        });
        chooser.ShowModal();
        return std::string();
    };
    window = new CMuraDialog(nullptr, paths, services, messages);
    window->InitDialog();
    guitest::ShowAndPaint(window);
    open = window->FindWindow(CMuraDialog::kOpenSettings);
    auto* button = dynamic_cast<CZyBTButton*>(open);
    ASSERT_NE(button, nullptr);
    const wxPoint middle(open->GetClientSize().x / 2, open->GetClientSize().y / 2);
    guitest::MouseTo(open, middle);
    ASSERT_TRUE(guitest::WaitFor([&] { return button->IsHover(); }));
    guitest::Click(open, middle);
    EXPECT_TRUE(chooserUp);
    EXPECT_TRUE(guitest::WaitFor([&] { return !open->GetScreenRect().Contains(wxGetMousePosition()); }))
        << "the pointer is still on the button";
    EXPECT_TRUE(guitest::WaitFor([&] { return !button->IsHover(); }, 2000)) << "still drawn hovered";

    auto* title = dynamic_cast<wxTextCtrl*>(window->FindWindow(CMuraDialog::kNameEdit));
    ASSERT_NE(title, nullptr);
    title->ChangeValue("A.dzy"); // the shown data's name
    // back one stop and forward again: Tab brings the keyboard to the title
    title->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == title; }));
    guitest::Key(title, WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() != title; }));
    guitest::Key(title, WXK_TAB);
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == title; }));
    // a read-only field is not selected by Tab; the user selects its text to copy it
    title->SelectAll();
    long from = 0, to = 0;
    title->GetSelection(&from, &to);
    ASSERT_LT(from, to);
    guitest::Key(title, WXK_TAB);
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() != title; }));
    title->GetSelection(&from, &to);
    EXPECT_EQ(from, to) << "the title's text stays highlighted";
    window->Destroy();
    guitest::Pump(30);
}

TEST(MuraWindowGui, SettingsFilesLoadTheirTrimAndSaveWithTheExtension) {
    const auto folder = TempFolder("settings-file");
    std::vector<std::string> paths = {WriteBlobData(folder, "A")};
    LanguageLibrary library;
    ASSERT_TRUE(library.Load(LanguageLibrary::FileName(0x0409))) << library.Error();
    LanguageTexts texts(library);
    RecordingMessages messages(&texts);
    MuraDialogServices services;
    services.texts = &texts;
    services.workFolder = folder / "work";
    std::string chosen;
    std::vector<std::pair<bool, std::string>> offered;
    services.chooseSettingsFile = [&](bool save, const std::string& filter) {
        offered.emplace_back(save, filter);
        return chosen;
    };
    auto* dialog = new CMuraDialog(nullptr, paths, services, messages);
    dialog->InitDialog();
    guitest::WaitForPaint();

    MuraSettingsRecord stored;
    stored.LEdgeThreshold = 1.5;
    stored.TrimLeft = 100, stored.TrimTop = 200, stored.TrimRight = 700, stored.TrimBottom = 800;
    const auto file = folder / "Kept.mura";
    ASSERT_EQ(0, SaveMuraSettingsFile(file, stored));
    chosen = file.string();
    dialog->OnOpenSettings();
    guitest::WaitFor([&] { return dialog->Settings().LEdgeThreshold == 1.5; });
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(dialog->Settings().LEdgeThreshold, 1.5);
    EXPECT_EQ(dialog->View(0)->TrimRect(), (MuraTrimRect{100, 200, 700, 800}));
    EXPECT_EQ(dialog->Settings().TrimLeft, 100);
    EXPECT_EQ(dialog->Settings().TrimBottom, 800);

    const auto damaged = folder / "Damaged.mura";
    { std::ofstream(damaged) << "not settings"; }
    chosen = damaged.string();
    dialog->OnOpenSettings();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].id, res::IDS_FILE_UNREADABLE);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.boxes[0].text, texts.String(725).value_or("") + " - " + damaged.string());
    EXPECT_EQ(dialog->Settings().LEdgeThreshold, 1.5);
    EXPECT_EQ(dialog->View(0)->TrimRect(), (MuraTrimRect{100, 200, 700, 800}));

    chosen = (folder / "Saved").string();
    dialog->OnSaveSettings();
    MuraSettingsRecord saved;
    ASSERT_EQ(0, LoadMuraSettingsFile(folder / "Saved.mura", saved));
    EXPECT_EQ(saved.TrimTop, 200);
    EXPECT_EQ(saved.LEdgeThreshold, 1.5);
    EXPECT_FALSE(std::filesystem::exists(folder / "Saved"));

    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].second, texts.String(40019).value_or(""));
    EXPECT_NE(offered[0].second.find("*.mura"), std::string::npos);
    EXPECT_TRUE(offered[2].first);
    dialog->Destroy();
    guitest::Pump(30);
}
