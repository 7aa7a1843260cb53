/*
 * Lists the gamuts of a set with their calibration values and lets the user add, edit and delete
 * them, showing the selected polygon in a diagram. The constructor copies the caller's set, and
 * every change goes to that copy. After each change the code marks the set as changed, updates the
 * Create button and calls Refill, which rebuilds the rows and ends in SelectionChanged. Create
 * then loads the copy into the engine, settles a path, saves the file and only after that copies
 * the result back to the caller.
 */
#include "app/data/window/ColorGamutManage.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyListCtrl.h"
#include "app/controls/DialogControlColors.h"
#include "app/controls/TextResolution.h"
#include "app/core/RecordHelpers.h"
#include "app/core/UserMessages.h"
#include "app/data/GamutEditRules.h"
#include "app/data/UserCalibFiles.h"
#include "app/data/window/CGamutCalChromaticityDiagram.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <wx/arrstr.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace zy {

namespace {

constexpr int kMargin = 16;
// The limit works through the Add button, which SelectionChanged disables once the set holds this
// many.
constexpr int kMaxGamuts = 20;

// Always four decimals, so 0.33 is shown as 0.3300 and 0.31271 as 0.3127.
wxString Fixed4(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.04f", v);
    return text;
}

// The caption broken at blanks and before "(" into lines no wider than width where the words allow.
wxString Wrapped(const wxString& caption, int width, const std::function<int(const wxString&)>& measure) {
    std::vector<wxString> words;
    wxString word;
    for (wxUniChar c : caption) {
        // An opening bracket starts a new word even without a blank before it: "Measured(x)" gives
        // "Measured" and "(x)". A blank stays at the end of the word before it, so joining the
        // words again restores the caption.
        if (c == '(' && !word.empty()) words.push_back(std::exchange(word, wxString()));
        word += c;
        if (c == ' ') words.push_back(std::exchange(word, wxString()));
    }
    if (!word.empty()) words.push_back(word);
    wxString out, line;
    for (const wxString& w : words) {
        // The width is measured without the trailing blank, which would not show at the end of a
        // line. The test for an empty line lets a single word wider than the limit stand on a line
        // of its own instead of producing a blank line first.
        if (!line.empty() && measure((line + w).Strip(wxString::trailing)) > width) {
            out += line.Strip(wxString::trailing) + "\n";
            line.clear();
        }
        line += w;
    }
    return out + line.Strip(wxString::trailing);
}

} // namespace

ColorGamutManage::ColorGamutManage(wxWindow* parent, const TextSource* texts, ColorGamutSet& set,
                                   const std::string& name, bool fromFile, Services services)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_GAMUT_MANAGE_TITLE>, wxSize(1000, 560), texts),
      m_callerSet(set), m_initialName(fromFile ? name : std::string("Usercalib")), m_fromFile(fromFile),
      m_services(std::move(services)) {
    // From here on the dialog works on its own copy; the caller's set is written only at the end
    // of a successful Create.
    CopyColorGamutSet(&set, &m_working);
    // Boxes follow the font (larger at 144 dpi); at 96 dpi they keep the templates' places.
    const int textHeight = GetCharHeight();
    const int box = std::max(24, textHeight + 6);
    new wxStaticText(this, 992, TextPlaceholder<res::IDS_USERCAL_NAME>,
                     wxPoint(kMargin + 8, kMargin + 4 + std::max(4, (box - textHeight) / 2)));
    const int nameLeft =
        std::max(kMargin + 90, kMargin + 8 +
                                   GetTextExtent(wxString::FromUTF8(ExpandPlaceholders(
                                                     TextPlaceholder<res::IDS_USERCAL_NAME>, texts)))
                                       .x +
                                   12);
    // For a set that came from a file the box shows the given name and cannot be edited. For a new
    // one it starts as "Usercalib" and takes at most 50 characters.
    m_name = new wxTextCtrl(this, IdName, wxString(), wxPoint(nameLeft, kMargin + 4), wxSize(420, box),
                            fromFile ? wxTE_READONLY : 0, wxDefaultValidator,
                            DialogControlColors::kReadOnlyLookName);
    if (!fromFile) m_name->SetMaxLength(50);

    const int shareWidth = 640;
    auto text = [texts](int id) { return ExpandPlaceholders("{{" + std::to_string(id) + "}}", texts); };
    // The Part's fractions of the list width, widened where a heading or a value would be cut; the
    // list as wide as its columns, so that none needs scrolling. Where that would not fit on the
    // screen (long headings in a large font), the value headings are broken into lines.
    const int vscroll = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + 4;
    // The room left for the list after both margins, the gap before the diagram, the diagram
    // itself and 60 pixels to spare. A usable screen width of 1920 leaves 1920 - 32 - 90 - 340 -
    // 60 = 1398.
    const int widest = wxGetClientDisplayRect().width - 2 * kMargin - 90 - 340 - 60;
    const auto measure = [this](const wxString& t) { return GetTextExtent(t).x; };
    // Returns the heading and width of each column. Without wrapping a column grows to fit its
    // whole heading; with wrapping the heading is first broken to fit the column's share or its
    // widest value.
    auto layOut = [&](bool wrap) {
        std::vector<std::pair<wxString, int>> columns;
        auto add = [&](const std::string& caption, int share, const wxString& widestValue) {
            wxString label = wxString::FromUTF8(caption);
            int width = std::max(share, measure(widestValue) + 16);
            if (wrap) label = Wrapped(label, width - 16, measure);
            // Even after wrapping, one long word can exceed the width, so the column still grows
            // to its widest line. The '\0' argument turns off escape handling in wxSplit, which
            // leaves backslashes in a heading alone.
            for (const wxString& line : wxSplit(label, '\n', '\0'))
                width = std::max(width, measure(line) + 16);
            columns.emplace_back(label, width);
        };
        add(text(res::IDS_GAMUT_NUMBER), shareWidth / 12, "00");
        add(text(res::IDS_USERCAL_NAME), shareWidth / 6, "");
        // Gives columns 2 to 7: the three measured values, then the three reference values. Refill
        // writes its cells by these positions, so the two orders have to stay the same.
        for (int group : {res::IDS_SPOT_CALIB_MEASURED, res::IDS_SPOT_CALIB_REFERENCE})
            for (int q : {res::IDS_QUANTITY_LV, res::IDS_QUANTITY_SMALL_X, res::IDS_QUANTITY_SMALL_Y})
                add(text(group) + "(" + text(q) + ")", shareWidth / 8, GamutEditRules::kWidestValueText);
        return columns;
    };
    auto total = [vscroll](const std::vector<std::pair<wxString, int>>& columns) {
        int width = vscroll;
        for (const auto& column : columns)
            width += column.second;
        return width;
    };
    std::vector<std::pair<wxString, int>> columns = layOut(false);
    // The wrapped layout is a second attempt, made only when the plain one is wider than both the
    // standard width and the available room.
    if (total(columns) > std::max(shareWidth, widest)) columns = layOut(true);
    // The heading with the most lines sets the height of the heading row; three lines add two
    // character heights to it.
    std::size_t lines = 1;
    for (const auto& column : columns)
        lines = std::max(lines, wxSplit(column.first, '\n', '\0').size());
    const int listWidth = std::max(shareWidth, total(columns));
    const int listTop = std::max(kMargin + 44, kMargin + 4 + box + 16);
    m_list = new CZyListCtrl(this, IdList, wxPoint(kMargin + 8, listTop), wxSize(listWidth, 380));
    m_list->SetSingleRowSelection(true); // one at a time
    m_list->SetColLabelSize(m_list->GetColLabelSize() + int(lines - 1) * m_list->GetCharHeight());
    for (std::size_t c = 0; c < columns.size(); ++c)
        m_list->InsertColumn(int(c), columns[c].first, columns[c].second, wxALIGN_CENTER);
    const int buttonsTop = m_list->GetRect().GetBottom() + 1 + 12;
    int buttonsBottom = buttonsTop + 24;
    const int buttons[3][2] = {
        {IdAdd, res::IDS_GAMUT_ADD}, {IdEdit, res::IDS_GAMUT_EDIT}, {IdDelete, res::IDS_GAMUT_DELETE}};
    int buttonLeft = kMargin + 8;
    for (int b = 0; b < 3; ++b) {
        const wxString caption = "{{" + std::to_string(buttons[b][1]) + "}}";
        // each as wide as its caption needs, 10 pixels apart
        CZyBTButton* button = AddButton(buttons[b][0], caption, wxPoint(buttonLeft, buttonsTop),
                                        CaptionedButtonWidth(this, Expanded(caption), 100));
        // a button grown for its caption stays below the list
        button->Move(button->GetPosition().x, buttonsTop);
        buttonsBottom = button->GetRect().GetBottom() + 1;
        buttonLeft = button->GetRect().GetRight() + 1 + 10;
    }
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { AddGamut(); }, IdAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditGamut(); }, IdEdit);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteGamuts(); }, IdDelete);
    // The width is still unknown at this point and is filled in below, once the diagram's right
    // edge fixes the width of the dialog.
    m_frame = wxRect(8, 8, 0, buttonsBottom + 8 - 8);

    const int side = 340;
    m_diagram = new CGamutCalChromaticityDiagram(
        this, wxRect(m_list->GetRect().GetRight() + 1 + 90, kMargin + 44, side, side), m_services.drawing,
        false);
    const int width = m_diagram->GetRect().GetRight() + 1 + 24;
    m_frame.width = width - 16;
    SetClientSize(width, m_frame.GetBottom() + 1 + 10 + 24 + 10);
    AddOkCancel(TextPlaceholder<res::IDS_USERCAL_CREATE>, TextPlaceholder<res::IDS_CANCEL>);
    if (wxWindow* create = FindWindow(kIdOk))
        create->SetToolTip(wxString::FromUTF8(text(res::IDS_TIP_GAMUT_CREATE)));

    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_changed)
            UpdateCreate();
        else if (!CreateEnabled())
            if (wxWindow* create = FindWindow(kIdOk)) create->Disable();
    });
    m_list->Bind(wxEVT_GRID_RANGE_SELECTED, [this](wxGridRangeSelectEvent& e) {
        e.Skip();
        // Queued so that the grid has completed its own selection handling before the selected
        // rows are read.
        CallAfter([this] { SelectionChanged(); });
    });
    // One row is chosen at a time from the keyboard too: the arrows choose the row they move to, and
    // also the row they stay on at either end (a list of one row), Space the row of the cursor.
    m_list->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        const int count = m_list->GetItemCount();
        // Other keys, modified keys and an empty list are left to the grid. The three handled keys
        // are not skipped, so the grid does not move its cursor a second time.
        if (e.GetModifiers() != wxMOD_NONE || count == 0 ||
            (key != WXK_UP && key != WXK_DOWN && key != WXK_SPACE)) {
            e.Skip();
            return;
        }
        // A grid without a cursor reports row -1, which becomes 0 here.
        const int cursor = std::clamp(m_list->GetGridCursorRow(), 0, count - 1);
        // In a list of five rows, Down on row 4 gives 5 and is clamped back to 4, so the last row
        // is selected again rather than nothing happening.
        const int row =
            key == WXK_SPACE ? cursor : std::clamp(cursor + (key == WXK_DOWN ? 1 : -1), 0, count - 1);
        m_list->SetGridCursor(row, std::max(m_list->GetGridCursorCol(), 0));
        m_list->MakeCellVisible(row, 0);
        SelectRow(row);
    });
    m_list->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) {
        e.Skip();
        // The edit dialog is modal, so it is opened only after the grid has finished with the
        // mouse event.
        if (m_list->GetSelectedCount() == 1) CallAfter([this] { EditGamut(); });
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
}

// No row is selected at the start. The name is set with ChangeValue, which sends no text event, so
// the Create button has to be set by hand afterwards.
bool ColorGamutManage::TransferDataToWindow() {
    Refill(std::nullopt);
    m_name->ChangeValue(wxString::FromUTF8(m_initialName));
    if (wxWindow* create = FindWindow(kIdOk)) create->Enable(CreateEnabled());
    return true;
}

bool ColorGamutManage::CreateEnabled() const {
    return !m_name->GetValue().empty() && !m_working.gamuts.empty();
}

void ColorGamutManage::UpdateCreate() {
    if (wxWindow* create = FindWindow(kIdOk)) create->Enable(CreateEnabled());
}

// Rebuilds all rows from the working set and then selects one, if asked to. Rebuilding drops the
// old selection, so callers pass the row that should be selected afterwards.
void ColorGamutManage::Refill(std::optional<int> select) {
    // The stored count and the vector must agree; otherwise the list is left as it is.
    if (m_working.gamutCount < 0 || std::size_t(m_working.gamutCount) != m_working.gamuts.size()) return;
    m_list->DeleteAllItems();
    for (std::size_t i = 0; i < m_working.gamuts.size(); ++i) {
        const tagColorGamut& g = m_working.gamuts[i];
        const int row = m_list->InsertItem(int(i), wxString::Format("%d", int(i) + 1));
        m_list->SetItemText(row, 1, wxString::FromUTF8(ArchiveTextCodec::ToUtf8(g.name)));
        const UserCalibData::Color& c = g.calibration.white;
        const double values[] = {c.measured.lv,  c.measured.x,  c.measured.y,
                                 c.reference.lv, c.reference.x, c.reference.y};
        for (int k = 0; k < 6; ++k)
            m_list->SetItemText(row, 2 + k, Fixed4(values[k]));
    }
    // The row is limited to the last one: after row 4 of five is deleted, four remain and row 3 is
    // selected.
    if (select && !m_working.gamuts.empty())
        m_list->SelectItem(std::min(*select, int(m_working.gamuts.size()) - 1));
    // Called directly so that the diagram and the buttons are right even when nothing was
    // selected.
    SelectionChanged();
    m_list->SetFocus();
}

// Clears the selection first, so that at most one row ends up selected. A row outside the list
// only clears it.
void ColorGamutManage::SelectRow(int row) {
    m_list->ClearSelection();
    if (row >= 0 && row < m_list->GetItemCount()) m_list->SelectItem(row);
    SelectionChanged();
}

// Shows the polygon of the first selected row, or an empty one when nothing valid is selected.
// Edit and Delete need a selection, while Add depends only on the number of gamuts.
void ColorGamutManage::SelectionChanged() {
    const std::vector<int> selected = m_list->GetSelectedItems();
    const tagColorGamut* shown = selected.empty() || std::size_t(selected.front()) >= m_working.gamuts.size()
                                     ? nullptr
                                     : &m_working.gamuts[std::size_t(selected.front())];
    if (shown != nullptr)
        m_diagram->SetGamutPolygon(shown->points);
    else
        m_diagram->SetGamutPolygon({});
    if (wxWindow* add = FindWindow(IdAdd)) add->Enable(m_working.gamuts.size() < kMaxGamuts);
    if (wxWindow* edit = FindWindow(IdEdit)) edit->Enable(!selected.empty());
    if (wxWindow* del = FindWindow(IdDelete)) del->Enable(!selected.empty());
}

// Starts from a cleared gamut and passes -1 as the index, since there is no entry to replace. The
// edit dialog puts the result into m_working itself; this method only updates the display and
// selects the first row. Cancelling changes nothing here.
void ColorGamutManage::AddGamut() {
    if (!m_services.editGamut) return;
    tagColorGamut gamut;
    ClearColorGamut(&gamut);
    if (!m_services.editGamut(this, m_working, -1, gamut)) return;
    m_changed = true;
    UpdateCreate();
    Refill(0);
}

void ColorGamutManage::EditGamut() {
    const std::vector<int> selected = m_list->GetSelectedItems();
    if (!m_services.editGamut || selected.empty() || std::size_t(selected.front()) >= m_working.gamuts.size())
        return;
    const int index = selected.front();
    // Taken as a copy because the edit dialog may change m_working.gamuts while it is open, and a
    // reference into the vector could then become invalid.
    const tagColorGamut target = m_working.gamuts[std::size_t(index)];
    if (!m_services.editGamut(this, m_working, index, target)) return;
    m_changed = true;
    UpdateCreate();
    Refill(index);
}

void ColorGamutManage::DeleteGamuts() {
    std::vector<int> selected = m_list->GetSelectedItems();
    if (selected.empty()) return;
    // Sorting through the reverse iterators gives descending order. Erasing a row moves those
    // after it up, so for rows 1 and 3, row 3 has to go first; after erasing 1, the old row 3
    // would sit at 2.
    std::sort(selected.rbegin(), selected.rend());
    for (int row : selected)
        if (std::size_t(row) < m_working.gamuts.size()) {
            m_working.gamuts.erase(m_working.gamuts.begin() + row);
            // The count has to follow every erase, because Refill returns without updating the
            // list when it differs from the vector's size.
            --m_working.gamutCount;
        }
    m_changed = true;
    UpdateCreate();
    // The last entry of the descending list is the lowest deleted row, so the selection moves to
    // the gamut that took its place. Deleting rows 1 and 3 of five selects row 1.
    if (m_working.gamuts.empty())
        Refill(std::nullopt);
    else
        Refill(selected.back());
}

// Runs for the Create button; each false return keeps the dialog open and the caller's set
// unchanged. The engine comes first, so a set it refuses is not written to disk.
bool ColorGamutManage::TransferDataFromWindow() {
    const std::string name = m_name->GetValue().utf8_string();
    if (m_services.engine == nullptr || !GamutEditRules::LoadIntoEngine(m_working, *m_services.engine)) {
        if (m_services.messages)
            m_services.messages->Show(
                GamutEditRules::kSetRefusedText,
                ExpandPlaceholders(TextPlaceholder<res::IDS_SPOT_CALIB_REFUSED>, Texts()),
                MessageIcon::Error);
        return false;
    }
    std::string path;
    // A set from a file is saved where the user chooses, and cancelling the chooser leads back to
    // the dialog. A new set goes to the calibration folder, with its path built from the typed
    // name and ".ccl".
    if (m_fromFile) {
        if (!m_services.chooseSavePath) return false;
        const std::optional<std::string> chosen = m_services.chooseSavePath(name);
        if (!chosen) return false;
        path = *chosen;
    } else {
        path = UserCalibFiles::TargetPath(m_services.calibrationFolder, name, ".ccl");
    }
    // Anything but kOk counts as not saved, including a declined overwrite if the save reports it
    // that way.
    if (!m_services.save || m_services.save(path, m_working, m_fromFile) != UserCalibFiles::kOk) return false;
    // Set only after the save has succeeded, so it does not name a file that this dialog failed to
    // write.
    m_savedPath = path;
    CopyColorGamutSet(&m_working, &m_callerSet);
    return true;
}

// The frame is shifted by the offset of the section being painted. The axis labels lie on the
// dialog rather than in the diagram control, and are drawn only for a zero offset.
void ColorGamutManage::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(153, 153, 153), 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(m_frame.GetPosition() - offset, m_frame.GetSize()));
    if (m_diagram != nullptr && offset == wxPoint(0, 0))
        m_diagram->DrawAxisLabels(dc, GamutDiagramView::Owner::ManageDialog);
}

} // namespace zy
