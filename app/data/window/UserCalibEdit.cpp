/*
 * Shows one user calibration as a grid of numbers, lets the user edit it and stores the result.
 * The constructor picks the colour rows for the kind and builds two lists of cells, measured
 * values on the left and reference values on the right, which TransferDataToWindow fills from the
 * record. While the user types, ValueCellEdits filters the text and calls back into UpdateOk. On
 * OK, TransferDataFromWindow parses the cells into a copy, checks it, hands it to the accept
 * service, saves it and writes the record last.
 */
#include "app/data/window/UserCalibEdit.h"

#include "app/controls/EditFilter.h"
#include "app/controls/TextResolution.h"
#include "app/controls/UserDecimal.h"
#include "app/core/UserMessages.h"
#include "app/data/GamutEditRules.h"
#include "app/data/UserCalibFiles.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace zy {

namespace {

constexpr int kMargin = 16;
constexpr int kCellWidth = 84;
constexpr int kRowStep = 30;

// What a cell takes while it is typed: an optional leading minus, digits, one decimal sign of the
// user's locale and at most four decimals.
EditFilter CellFilter() {
    EditFilter::Settings settings;
    settings.mode = 1;
    settings.decimalAllowed = true;
    settings.signAllowed = true;
    settings.decimals = 4;
    return EditFilter(settings, UserDecimal::Separator());
}

} // namespace

// With fromFile set, name is a file path and is also kept in m_filePath for the save dialog;
// otherwise it is just the first text of the name box.
UserCalibEdit::UserCalibEdit(wxWindow* parent, const TextSource* texts, int kind, UserCalibData& record,
                             const std::string& name, bool fromFile, Services services)
    : ZyDialog(parent, wxID_ANY,
               "{{" +
                   std::to_string(kind == 1   ? 96
                                  : kind == 2 ? 97
                                              : 98) +
                   "}}",
               wxSize(700, 300), texts),
      m_kind(kind), m_record(record), m_fromFile(fromFile), m_filePath(fromFile ? name : std::string()),
      m_services(std::move(services)), m_cellEdits(CellFilter(), [this] { UpdateOk(); }) {
    // The group numbers mean 1 white, 2 red, 3 green and 4 blue, as Group() and rowLabels read
    // them. The size of this vector sets the row count for the layout and both transfers, so it
    // has to be filled before the cells are built.
    m_groups = kind == 1   ? std::vector<int>{1}
               : kind == 2 ? std::vector<int>{2, 3, 4}
                           : std::vector<int>{1, 2, 3, 4};
    // Boxes, cells and steps follow the font (larger at 144 dpi); at 96 dpi they keep the
    // templates' places.
    const int textHeight = GetCharHeight();
    // A text height of 16 keeps the box at 24 pixels; a height of 24 gives a box of 30 and, below,
    // rows 36 apart.
    const int box = std::max(24, textHeight + 6);
    // the largest value whole, with a box's frame and padding (about 34 pixels in the toolkit's theme
    // at 96 dpi, more at a higher resolution)
    const int cellWidth = std::max(kCellWidth, GetTextExtent(GamutEditRules::kWidestValueText).x +
                                                   40 * std::max(96, TextDpi(this)) / 96);
    const int rowStep = std::max(kRowStep, box + 6);
    const int lineStep = std::max(22, textHeight + 4);
    auto centred = [&](int rowTop) { return rowTop + std::max(4, (box - textHeight) / 2); };
    // Measures the expanded text, since the label shows that and not the "{{...}}" placeholder.
    auto width = [&](const std::string& text) {
        return GetTextExtent(wxString::FromUTF8(ExpandPlaceholders(text, texts))).x;
    };
    new wxStaticText(this, 832, TextPlaceholder<res::IDS_USERCAL_NAME>,
                     wxPoint(kMargin + 8, centred(kMargin)));
    const int nameLeft =
        std::max(kMargin + 90, kMargin + 8 + width(TextPlaceholder<res::IDS_USERCAL_NAME>) + 12);
    m_name = new wxTextCtrl(this, IdName, wxString::FromUTF8(name.empty() ? std::string("Usercalib") : name),
                            wxPoint(nameLeft, kMargin), wxSize(420, box));
    if (fromFile) {
        // The box shows the file's path, whatever its length (a limit would cut it, and the save
        // would offer another folder and name); its tip shows it whole.
        m_name->SetToolTip(wxString::FromUTF8(name));
        m_name->SetInsertionPointEnd(); // the file's own name in view rather than the folders
        m_name->Disable();
    } else {
        m_name->SetMaxLength(50);
    }

    const int rowLabels[5] = {0, res::IDS_USERCAL_ROW_WHITE, res::IDS_USERCAL_ROW_RED,
                              res::IDS_USERCAL_ROW_GREEN, res::IDS_USERCAL_ROW_BLUE};
    int labelsWidth = 0;
    // Kind 1 has a single row without a label, so its lists start right at the margin.
    if (kind != 1) {
        labelsWidth = 30;
        for (int group : m_groups)
            labelsWidth = std::max(labelsWidth, width("{{" + std::to_string(rowLabels[group]) + "}}") + 12);
    }
    const int headingTop = std::max(kMargin + 44, kMargin + box + 20);
    // For kind 1 with cells 84 wide, the left list starts at 24 and the right one at 24 + 3 * 84 +
    // 24 = 300.
    const int listLeft[2] = {kMargin + 8 + labelsWidth, kMargin + 8 + labelsWidth + 3 * cellWidth + 24};
    const int headings[2] = {80, 81};
    const char* columns[3] = {"Lv", "x", "y"};
    for (int list = 0; list < 2; ++list) {
        new wxStaticText(this, list == 0 ? 835 : 834, "{{" + std::to_string(headings[list]) + "}}",
                         wxPoint(listLeft[list], headingTop));
        // The column letters' inset grows with the cell: 36 pixels at a width of 84, 54 at 126.
        for (int c = 0; c < 3; ++c)
            new wxStaticText(
                this, wxID_ANY, columns[c],
                wxPoint(listLeft[list] + c * cellWidth + 36 * cellWidth / kCellWidth, headingTop + lineStep));
    }
    const int rowsTop = headingTop + 2 * lineStep;
    for (std::size_t r = 0; r < m_groups.size(); ++r)
        if (kind != 1)
            new wxStaticText(this, 863 + int(r), "{{" + std::to_string(rowLabels[m_groups[r]]) + "}}",
                             wxPoint(kMargin + 10, centred(rowsTop + int(r) * rowStep)));
    // The cells lie flat in the order list, row, column. Three rows make 18 cells, and the last
    // row of the right list starts at (1 * 3 + 2) * 3 = 15. Cell() repeats this formula, so the
    // two must change together.
    m_cells.resize(2 * m_groups.size() * 3);
    // wxWidgets tabs through controls in the order they are created: here the left list row by
    // row, then the right one.
    for (int list = 0; list < 2; ++list)
        for (std::size_t r = 0; r < m_groups.size(); ++r)
            for (int c = 0; c < 3; ++c) {
                auto* cell =
                    new wxTextCtrl(this, wxID_ANY, wxString(),
                                   wxPoint(listLeft[list] + c * cellWidth, rowsTop + int(r) * rowStep),
                                   wxSize(cellWidth - 4, box), wxTE_RIGHT);
                // Attach notes the cell's present, empty text as the one a refused keystroke falls
                // back to; Show replaces that note when the values arrive.
                m_cellEdits.Attach(cell);
                m_cells[(std::size_t(list) * m_groups.size() + r) * 3 + std::size_t(c)] = cell;
            }
    const int right = listLeft[1] + 3 * cellWidth;
    m_frame = wxRect(kMargin, headingTop - 8, right - kMargin + 8,
                     rowsTop - headingTop + int(m_groups.size()) * rowStep + 16);
    // the name box reaches the frame's right edge: a file's path shows as far as it can
    m_name->SetSize(std::max(420, m_frame.GetRight() + 1 - nameLeft), -1);
    // The width is the largest of the grid's, a 420-pixel name box's and 560; below the frame 44
    // pixels stay free.
    SetClientSize(std::max({right + kMargin + 8, nameLeft + 420 + kMargin, 560}),
                  m_frame.GetBottom() + 1 + 10 + 24 + 10);
    AddOkCancel(fromFile ? TextPlaceholder<res::IDS_USERCAL_SAVE_AS>
                         : TextPlaceholder<res::IDS_USERCAL_CREATE>,
                TextPlaceholder<res::IDS_DIALOG_CANCEL>);
    if (wxWindow* ok = FindWindow(kIdOk))
        ok->SetToolTip(
            wxString::FromUTF8(ExpandPlaceholders("{{" + std::to_string(891 + kind) + "}}", texts)));
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
}

// at() throws only for an index beyond the whole vector. A column of 3 would quietly give the
// first cell of the next row, so callers must keep row and column in range.
wxTextCtrl* UserCalibEdit::Cell(int list, int row, int column) const {
    return m_cells.at((std::size_t(list) * m_groups.size() + std::size_t(row)) * 3 + std::size_t(column));
}

// Returns a reference into the record passed in, so that TransferDataFromWindow can write through
// it into its copy. A number other than 2, 3 or 4 gives white.
UserCalibData::Color& UserCalibEdit::Group(UserCalibData& record, int group) const {
    switch (group) {
    case 2:
        return record.red;
    case 3:
        return record.green;
    case 4:
        return record.blue;
    default:
        return record.white;
    }
}

// Show also ends a cell's open edit and forgets its remembered start, so Escape cannot bring back
// a text from before this refill.
bool UserCalibEdit::TransferDataToWindow() {
    for (std::size_t r = 0; r < m_groups.size(); ++r) {
        const UserCalibData::Color& color = Group(m_record, m_groups[r]);
        const double measured[3] = {color.measured.lv, color.measured.x, color.measured.y};
        const double reference[3] = {color.reference.lv, color.reference.x, color.reference.y};
        for (int c = 0; c < 3; ++c) {
            for (int list = 0; list < 2; ++list) {
                wxTextCtrl* cell = Cell(list, int(r), c);
                m_cellEdits.Show(cell, list == 0 ? measured[c] : reference[c]);
            }
        }
    }
    // Show sets the text with ChangeValue, which raises no text event; UpdateOk therefore has to
    // be called by hand.
    UpdateOk();
    return true;
}

// Only emptiness counts here. A text that does not parse passes as filled and is read as 0 on OK,
// and the range check also waits until then.
bool UserCalibEdit::OkEnabled() const {
    if (m_name->GetValue().empty()) return false;
    for (wxTextCtrl* cell : m_cells)
        if (cell->GetValue().empty()) return false;
    return true;
}

void UserCalibEdit::UpdateOk() {
    if (wxWindow* ok = FindWindow(kIdOk)) ok->Enable(OkEnabled());
}

// wxWidgets calls this when the dialog is confirmed, and false keeps it open. The range check
// comes before accept, so refused values do not reach the library. The accept service must be set,
// as it is called without a test, unlike messages, chooseSavePath and save.
bool UserCalibEdit::TransferDataFromWindow() {
    // Working on a copy leaves m_record as it was when a value is refused or the save fails.
    // Colours without a row, such as white for kind 2, keep their old values.
    UserCalibData edited = m_record;
    edited.type = static_cast<std::int16_t>(m_kind);
    const wchar_t sep = UserDecimal::Separator();
    const std::size_t rows = m_groups.size();
    std::vector<double> values[2];
    for (int list = 0; list < 2; ++list) {
        values[list].resize(rows * 3);
        // Text that does not parse becomes 0, the same value ValueCellEdits shows when such an
        // edit ends.
        for (std::size_t r = 0; r < rows; ++r)
            for (int c = 0; c < 3; ++c)
                if (!UserDecimal::Parse(Cell(list, int(r), c)->GetValue().utf8_string(), sep,
                                        values[list][r * 3 + std::size_t(c)]))
                    values[list][r * 3 + std::size_t(c)] = 0.0;
    }
    for (int list = 0; list < 2; ++list) {
        // The index counts row by row within one list: 7 is row 7 / 3 = 2, column 7 % 3 = 1, so
        // the x of the third row. A negative result means the list passed. The first refusal ends
        // the attempt, so the user sees one message at a time.
        const int refused = GamutEditRules::FirstRefusedCell(values[list], int(rows));
        if (refused < 0) continue;
        if (m_services.messages)
            m_services.messages->Show(
                GamutEditRules::kValueOutOfRangeText,
                ExpandPlaceholders(TextPlaceholder<res::IDS_ERR_USER_CALIBRATION>, Texts()),
                MessageIcon::Error);
        // Puts the user back in the cell and lets Escape restore the earlier text: if 0.3127 was
        // overtyped with a refused 9, Escape brings 0.3127 back.
        m_cellEdits.Refused(Cell(list, refused / 3, refused % 3));
        return false;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        UserCalibData::Color& color = Group(edited, m_groups[r]);
        color.measured = {values[0][r * 3], values[0][r * 3 + 1], values[0][r * 3 + 2]};
        color.reference = {values[1][r * 3], values[1][r * 3 + 1], values[1][r * 3 + 2]};
    }
    // the calibration library holds the values from here on, whatever the save does
    if (!m_services.accept(edited)) {
        if (m_services.messages)
            m_services.messages->Show(
                GamutEditRules::kSetRefusedText,
                ExpandPlaceholders(TextPlaceholder<res::IDS_SPOT_CALIB_REFUSED>, Texts()),
                MessageIcon::Error);
        return false;
    }
    const std::string name = m_name->GetValue().utf8_string();
    if (m_fromFile) {
        // cancelling the save dialog still takes the values
        const std::optional<std::string> chosen =
            m_services.chooseSavePath ? m_services.chooseSavePath(m_filePath) : std::nullopt;
        // Without a choice, or without a chooser, nothing is saved and m_savedPath stays as it
        // was.
        if (chosen) {
            // A missing save service counts as a failed save: the dialog stays open and m_record
            // is not touched.
            if (!m_services.save || m_services.save(*chosen, edited, true) != UserCalibFiles::kOk)
                return false;
            m_savedPath = *chosen;
        }
    } else {
        // A new calibration asks for no path; it is built from the folder and the typed name. Save
        // gets false as its last argument here, and true for a path picked in the dialog.
        const std::string path = UserCalibFiles::TargetPath(m_services.calibrationFolder, name, ".ucl");
        if (!m_services.save || m_services.save(path, edited, false) != UserCalibFiles::kOk) return false;
        m_savedPath = path;
    }
    m_record = edited;
    return true;
}

// The offset is subtracted from the frame's place, so the same picture can be drawn on a surface
// that starts elsewhere in the dialog: a frame at (16, 52) with offset (24, 60) lands at (-8, -8).
void UserCalibEdit::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(153, 153, 153), 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(m_frame.GetPosition() - offset, m_frame.GetSize()));
}

} // namespace zy
