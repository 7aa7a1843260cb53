/*
 * Shows four editing views on one picture, each a notebook page with its own condition held by the
 * frame, so an edit on one page leaves the others alone. The constructor prepares the conditions
 * first, then makes the views, connects each to its condition, and adds the tool buttons and the
 * log. View notifications pass through OnNotify to Log. SaveScreenshots puts the same live views
 * into chosen states and paints them off screen, so it changes the selections and sizes the window
 * had.
 */
#include "tools/zy2d-spotviews/SpotViewsHarness.h"

#include "app/controls/TextSource.h"
#include "app/core/DpiScale.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/SpotShapes.h"
#include "app/spot/window/NewLayoutImageView.h"
#include "app/spot/window/SpotResultImageView.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <filesystem>

namespace zy {

namespace {

// The corners are narrowed to 16 bits, so coordinates must stay within -32768 to 32767.
tagEvalRangeRect Range(int l, int t, int r, int b) {
    return tagEvalRangeRect{std::int16_t(l), std::int16_t(t), std::int16_t(r), std::int16_t(b)};
}

// The shape comes first here but last in SetSpotCorners, which fills in the spot.
tagSpotData_define Shape(int shape, int l, int t, int r, int b) {
    tagSpotData_define s;
    SetSpotCorners(&s, l, t, r, b, shape);
    return s;
}

// A code without a case is shown in hexadecimal, so 26 would be logged as 0x1A.
wxString CodeName(int code) {
    switch (code) {
    case RVN_RANGE_ADDED:
        return "RVN_RANGE_ADDED";
    case RVN_RANGES_CHANGED:
        return "RVN_RANGES_CHANGED";
    case RVN_SELECTION_CHANGED:
        return "RVN_SELECTION_CHANGED";
    case RVN_AREA_CHANGED:
        return "RVN_AREA_CHANGED";
    case RVN_AREA_RESTORED:
        return "RVN_AREA_RESTORED";
    case RVN_MODE_RESTORED:
        return "RVN_MODE_RESTORED";
    case SVN_SPOTS_CHANGED:
        return "SVN_SPOTS_CHANGED";
    case SVN_SELECTION_CHANGED:
        return "SVN_SELECTION_CHANGED";
    case SVN_RANGE_PICKED:
        return "SVN_RANGE_PICKED";
    case SVN_MARQUEE_STARTED:
        return "SVN_MARQUEE_STARTED";
    case SVN_SPOT_ADDED:
        return "SVN_SPOT_ADDED";
    default:
        return wxString::Format("0x%X", code);
    }
}

} // namespace

SpotViewsHarness::SpotViewsHarness(const wxImage& picture, int imageSize,
                                   const EvaluationCondition& condition, int dpi, const TextSource* texts)
    : wxFrame(nullptr, wxID_ANY, "Range and spot views"), m_imageSize(imageSize) {
    m_drawing.Load();
    const int n = imageSize;
    // Positions are written for a picture 980 pixels wide and shrink or grow with the real size.
    // Multiplying before dividing keeps the precision; the result is then truncated: with n = 490,
    // 339 becomes 169.
    auto scaled = [n](int v) { return v * n / 980; };
    // Ranges: the data's own condition when it has several, else three side by side.
    m_rangeCondition = condition;
    // The replacement has four ranges, three in a row and a wider one below. Either way at least
    // three exist afterwards, which the resize for the spot page relies on.
    if (m_rangeCondition.rangeDef.ranges.size() < 3) {
        m_rangeCondition.rangeDef.ranges = {Range(scaled(60), scaled(120), scaled(339), scaled(399)),
                                            Range(scaled(380), scaled(120), scaled(659), scaled(399)),
                                            Range(scaled(700), scaled(120), scaled(939), scaled(399)),
                                            Range(scaled(200), scaled(520), scaled(759), scaled(859))};
    }
    m_rangeCondition.advancedSettings.clear();
    m_rangeCondition.spotLayout.layoutKind = 0;
    // The file's own spots are replaced, so the spot pages start with the same two kinds of shape
    // whatever data was loaded.
    m_rangeCondition.spotLayout.spots = {Shape(1, scaled(20), scaled(20), scaled(80), scaled(80)),
                                         Shape(2, scaled(120), scaled(30), scaled(220), scaled(90)),
                                         Shape(1, scaled(60), scaled(140), scaled(160), scaled(240))};
    // Run again after every change to ranges or spots here, and before the condition is copied or
    // handed to a view.
    MakeEvaluationConditionConsistent(m_rangeCondition);
    m_spotCondition = m_rangeCondition;
    // This only cuts ranges off, as there are never fewer than three here; it does not add blank
    // ones.
    m_spotCondition.rangeDef.ranges.resize(3);
    MakeEvaluationConditionConsistent(m_spotCondition);
    m_resultCondition = m_spotCondition;

    // The preview: one square range with a 3 x 4 grid of circles at fixed places.
    m_previewCondition.rangeDef.ranges = {Range(0, 0, n - 1, n - 1)};
    m_previewCondition.spotLayout.layoutKind = 0;
    m_previewCondition.spotLayout.spots.clear();
    const int d = scaled(90);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // At n = 980 the last circle, row 2 and column 3, starts at 750, 700 and ends at 840,
            // 790, the far corner of m_blockRect below. At other sizes each term is truncated
            // separately, so the two can differ by a few pixels.
            const int x = scaled(150) + col * scaled(200), y = scaled(200) + row * scaled(250);
            m_previewCondition.spotLayout.spots.push_back(Shape(1, x, y, x + d, y + d));
        }
    MakeEvaluationConditionConsistent(m_previewCondition);

    auto* panel = new wxPanel(this);
    m_book = new wxNotebook(panel, wxID_ANY);
    // A view asks for the whole picture plus a margin on both sides, but for no more than 620
    // units scaled by the dpi, so a large picture does not force a huge window.
    const int side = std::min(n + 2 * ImageViewState::kMargin, ScaleByDpi(620, dpi));
    // Holds the steps common to all four views. Each caller attaches the condition itself, since
    // the range view takes it through Editor() and the others through Spots().
    auto setUp = [&](ImageView* view, EvaluationCondition* cond, const wxString& title) {
        view->SetImageSize(n);
        view->m_dpi = dpi;
        view->SetImage(picture);
        view->SetMinSize(wxSize(side, side));
        view->Bind(EVT_EDIT_VIEW_NOTIFY, &SpotViewsHarness::OnNotify, this);
        m_book->AddPage(view, title);
        (void)cond;
    };
    m_rangeView = new EvaluationRangeImageView(m_book, 176, &m_drawing);
    setUp(m_rangeView, &m_rangeCondition, "Ranges");
    m_rangeView->Editor().SetCondition(&m_rangeCondition);
    // The limit follows from the spot layout, so it has to be worked out again if the layout of
    // this condition changes.
    m_rangeView->Editor().SetMaxRangeCount(MaxRangeCountForLayout(m_rangeCondition.spotLayout));
    m_rangeView->SetToolMode(TOOL_EDIT_RANGES);

    m_spotView = new SpotImageView(m_book, 422, &m_drawing);
    setUp(m_spotView, &m_spotCondition, "Spots");
    m_spotView->Spots().SetCondition(&m_spotCondition);
    m_spotView->Spots().m_showCircleCross = 1;
    m_spotView->SetToolMode(TOOL_EDIT_SPOTS);
    // Without a text source, or when the id has no text, the line still shows the number. The
    // maximum is added only for message 161.
    m_spotView->onMessage = [this, texts](int id, int maximum) {
        std::string text = texts != nullptr ? texts->String(unsigned(id)).value_or("") : "";
        Log(wxString::Format("message %d: %s", id, wxString::FromUTF8(text)) +
            (id == 161 ? wxString::Format(" (%d)", maximum) : wxString()));
    };
    m_spotView->Bind(EVT_VIEW_POINTER, [this](wxCommandEvent& event) {
        // The position is packed in one number, x in the low 16 bits and y in the next 16:
        // 13107500 is 200 * 65536 + 300 and shows as pixel 300, 200.
        const long word = event.GetExtraLong();
        SetStatusText(wxString::Format("pixel %ld, %ld", word & 0xFFFF, (word >> 16) & 0xFFFF));
    });

    m_resultView = new SpotResultImageView(m_book, 423, &m_drawing);
    setUp(m_resultView, &m_resultCondition, "Results");
    m_resultView->Spots().SetCondition(&m_resultCondition);
    m_resultView->m_rulers = true;
    m_resultView->State().m_overridesDisabled = 1;
    m_resultView->SetToolMode(TOOL_PICK_RANGE);

    m_previewView = new NewLayoutImageView(m_book, 414, &m_drawing, texts);
    setUp(m_previewView, &m_previewCondition, "New layout");
    m_previewView->Spots().SetCondition(&m_previewCondition);
    m_previewView->m_rulers = true;
    m_previewView->State().m_overridesDisabled = 1;
    // Rows, columns and block must match the grid of circles built for m_previewCondition above;
    // change them together.
    m_previewView->m_rowCount = 3;
    m_previewView->m_columnCount = 4;
    m_previewView->m_blockRect = {scaled(150), scaled(200), scaled(840), scaled(790)};

    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    // The action is copied into the button handler, because the parameter is gone once addTool
    // returns while the button lives on.
    auto addTool = [&](const wxString& label, auto action) {
        auto* button = new wxButton(panel, wxID_ANY, label);
        button->Bind(wxEVT_BUTTON, [action](wxCommandEvent&) { action(); });
        tools->Add(button, 0, wxRIGHT, ScaleByDpi(4, dpi));
    };
    addTool("Draw range", [this] { m_rangeView->SetToolMode(TOOL_DRAW_RANGE); });
    addTool("Edit ranges", [this] { m_rangeView->SetToolMode(TOOL_EDIT_RANGES); });
    addTool("Circle", [this] { m_spotView->SetToolMode(TOOL_CIRCLE); });
    addTool("Rectangle", [this] { m_spotView->SetToolMode(TOOL_RECTANGLE); });
    addTool("Polygon", [this] { m_spotView->SetToolMode(TOOL_POLYGON); });
    addTool("Edit spots", [this] { m_spotView->SetToolMode(TOOL_EDIT_SPOTS); });
    // Undoes one step in both editors, whichever page is in front.
    addTool("Undo", [this] {
        m_rangeView->Editor().UndoRangeEdit();
        m_spotView->Spots().UndoSpotEdit();
    });
    m_log = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(ScaleByDpi(220, dpi), -1));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The notebook takes all extra width; the log keeps its own.
    row->Add(m_book, 1, wxEXPAND);
    row->Add(m_log, 0, wxEXPAND | wxLEFT, ScaleByDpi(6, dpi));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(tools, 0, wxALL, ScaleByDpi(6, dpi));
    column->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, ScaleByDpi(6, dpi));
    panel->SetSizer(column);
    // The pointer handler of the spot page writes its position here, so the bar must exist before
    // events are handled.
    CreateStatusBar();
    column->SetSizeHints(this);
}

void SpotViewsHarness::Log(const wxString& text) {
    if (m_log == nullptr) return; // the views notify while they are bound, before the log exists
    m_log->Append(text);
    // Selecting the line just added moves the highlight to the newest entry.
    m_log->SetSelection(int(m_log->GetCount()) - 1);
}

void SpotViewsHarness::OnNotify(wxCommandEvent& event) {
    Log(wxString::Format("%d: %s", event.GetId(), CodeName(event.GetInt())));
}

// Returns true only if all five pictures were written. A folder that cannot be created is not
// reported here but shows up as failed saves. The views keep their new sizes and selections
// afterwards.
bool SpotViewsHarness::SaveScreenshots(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Every view at the size of the page shown: hidden pages may not have been laid out.
    const wxSize size = m_rangeView->GetClientSize();
    auto save = [&](ImageView* view, const std::string& name) {
        view->SetSize(size);
        // The layout is computed for exactly the bitmap's size before painting, without waiting
        // for a size event.
        view->State().Layout(size.x, size.y);
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The inner block ends the memory DC, which releases the bitmap before it is converted
            // to an image.
            wxMemoryDC dc(bitmap);
            view->PaintTo(dc);
        }
        return bitmap.ConvertToImage().SaveFile(folder + "/" + name, wxBITMAP_TYPE_PNG);
    };
    bool ok = true;
    const int n = m_imageSize;
    auto scaled = [n](int v) { return v * n / 980; };
    // Ranges: two selected with their handles, after a marquee would have caught them.
    m_rangeView->Editor().SelectRange(0);
    m_rangeView->Editor().SelectRange(1);
    // The save stands before "&& ok" so that it still runs after an earlier failure; the other way
    // round, one failure would skip the remaining pictures.
    ok = save(m_rangeView, "ranges-selected.png") && ok;
    // Spots in three ranges, two selected in the first.
    m_spotView->Spots().SelectSpot(0);
    m_spotView->Spots().SelectSpot(1);
    ok = save(m_spotView, "spots-three-ranges.png") && ok;
    // A polygon being drawn.
    m_spotView->SetToolMode(TOOL_POLYGON);
    SpotEditor& e = m_spotView->Spots();
    // The two spots selected for the previous picture are dropped, then an unfinished polygon is
    // written straight into the editor: three vertices placed and the pointer at a fourth point,
    // with no mouse input needed.
    e.m_selectedSpots.clear();
    e.m_polygonActive = 1;
    e.m_polygonVertices = {
        {scaled(120), scaled(260)}, {scaled(250), scaled(300)}, {scaled(300), scaled(380)}};
    e.m_polygonPointer = {scaled(150), scaled(370)};
    ok = save(m_spotView, "spots-polygon.png") && ok;
    // Ends the staged polygon before the tool goes back to editing spots.
    e.CancelPolygon();
    m_spotView->SetToolMode(TOOL_EDIT_SPOTS);
    m_resultView->m_currentRange = 1;
    ok = save(m_resultView, "result-labels.png") && ok;
    ok = save(m_previewView, "new-layout-preview.png") && ok;
    return ok;
}

} // namespace zy
