/*
 * Dialog for the number of decimals per quantity, three short texts and an image-copy switch, laid
 * out in pixels without sizers. The constructor creates the controls, sets their texts and only
 * then calls LayoutControls, which measures them. Edits collect in m_model: TransferDataToWindow
 * shows its values, grid changes go through DecimalsChanged, and the text boxes write to it when
 * they commit. TransferDataFromWindow gathers what is still open in the controls and passes the
 * result to m_settings through Accept, so a dialog that is abandoned leaves m_settings as it was.
 */
#include "app/data/window/DataOutputDlg.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CustomPropertyGridCtrl.h"
#include "app/controls/FocusCommit.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/headerctrl.h>
#include <wx/propgrid/advprops.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>
#include <climits>

namespace zy {

namespace {

constexpr int kMargin = 8;
constexpr int kGridWidth = 320;
constexpr int kBoxWidth = 130;
constexpr int kBoxHeight = 24;
constexpr int kButtonHeight = 24;

// Scales a 10 pixel inset with the vertical DPI in whole pixels: 10 at 96, 12 at 120 (12.5 cut
// off), 15 at 144. Below 96 it stays at 10.
int Inset(const wxWindow* window) {
    return 10 * std::max(96, window->GetDPI().y) / 96;
}

wxString Text(const std::string& placeholder, const TextSource* texts) {
    return wxString::FromUTF8(ZyDialog::ExpandPlaceholders(placeholder, texts));
}

wxString TextOf(int id, const TextSource* texts) {
    return Text("{{" + std::to_string(id) + "}}", texts);
}

} // namespace

DataOutputDlg::DataOutputDlg(wxWindow* parent, const TextSource* texts, const DataOutputSettings& settings,
                             UserMessages& messages)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_DATA_OUTPUT_TITLE>, wxSize(560, 480), texts),
      m_settings(settings), m_model(settings), m_messages(messages) {
    m_outer = new CZyGroupBox(this, kIdOuterGroup, TextPlaceholder<res::IDS_DATA_OUTPUT_FORMAT>);
    m_decimalsGroup = new CZyGroupBox(this, kIdDecimalsGroup, TextPlaceholder<res::IDS_DATA_OUTPUT_DECIMALS>);
    m_textsGroup = new CZyGroupBox(this, kIdTextsGroup, TextPlaceholder<res::IDS_DATA_OUTPUT_TEXTS>);
    for (int i = 0; i < 3; ++i) {
        // The label starts with the raw placeholder of text 61310, 61311 or 61312, so its size is
        // of no use before ApplyTexts has run. The grid's texts are expanded on the spot by
        // TextOf.
        m_labels[std::size_t(i)] =
            new wxStaticText(this, kIdOverLabel + i, "{{" + std::to_string(61310 + i) + "}}");
        ZyEditBox* box =
            new ZyEditBox(this, kIdOverText + i, wxDefaultPosition, wxSize(kBoxWidth, kBoxHeight));
        // free text of at most ten characters
        box->SetMode(-1);
        box->BuildFilter();
        box->SetMaxLength(DataOutputModel::kMaxTextLength);
        const auto which = static_cast<DataOutputModel::Text>(i);
        FocusCommit::Attach(box->TextCtrl(), [this, box, which](FocusCommit::Cause) {
            m_model.SetText(which, box->GetValue().utf8_string());
        });
        m_boxes[std::size_t(i)] = box;
    }
    m_imageGroup = new CZyGroupBox(this, kIdImageGroup, TextPlaceholder<res::IDS_DATA_OUTPUT_IMAGE>);
    m_imageCopy = new CZyCKBox(this, kIdImageCopy, TextPlaceholder<res::IDS_DATA_OUTPUT_IMAGE_COPY>);
    m_imageCopy->LoadImages();

    m_header = new wxHeaderCtrlSimple(this, wxID_ANY);
    m_grid = new CustomPropertyGridCtrl(this, kIdGrid, wxDefaultPosition, wxDefaultSize,
                                        wxPG_DEFAULT_STYLE | wxPG_TOOLTIPS | wxBORDER_SIMPLE);
    m_grid->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // This greyed row only heads the list. It is kept out of m_rows, which is why the layout
    // counts QuantityTypeCount + 1 rows.
    wxPGProperty* range = m_grid->Append(new wxStringProperty(
        TextOf(res::IDS_DATA_OUTPUT_QUANTITY, texts), "range", TextOf(res::IDS_DATA_OUTPUT_RANGE, texts)));
    range->Enable(false);
    wxPGChoices options;
    for (int d = 0; d <= DataOutputModel::kMaxDecimals; ++d)
        options.Add(wxString::Format("%d", d));
    // m_rows is indexed by quantity, and DecimalsChanged finds the quantity again from that
    // position. A wxEditEnumProperty takes typed text besides the listed choices, so entries still
    // have to be checked there.
    for (int q = 0; q < QuantityTypeCount; ++q)
        m_rows[std::size_t(q)] = m_grid->Append(new wxEditEnumProperty(
            TextOf(kQuantityTextIds[std::size_t(q)], texts), wxString::Format("q%d", q), options));
    // the toolkit's own layout with the name column at half the width
    m_grid->SetOwnLayout(false);
    m_grid->SetNameColumnPercent(50);
    m_grid->Bind(wxEVT_PG_CHANGED, &DataOutputDlg::OnGridChanged, this);
    // Tab reads the grid on the left before the texts beside it
    m_grid->MoveBeforeInTabOrder(m_boxes[0]);

    // as wide as the longer caption needs, the pictures stretched to it
    const int buttonWidth =
        std::max(CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_DIALOG_OK>), 100),
                 CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_DIALOG_CANCEL>), 100));
    m_ok = AddButton(kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>, wxDefaultPosition, buttonWidth);
    m_cancel = AddButton(kIdCancel, TextPlaceholder<res::IDS_DIALOG_CANCEL>, wxDefaultPosition, buttonWidth);
    m_ok->MoveBeforeInTabOrder(m_cancel);
    ApplyTexts();
    // Drops any best size cached before the caption was set, so that GetBestSize measures the
    // present text. LayoutControls uses the size set here.
    m_imageCopy->InvalidateBestSize();
    m_imageCopy->SetSize(m_imageCopy->GetBestSize());
    LayoutControls();
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
    CentreOnParent();
}

// Works downwards from the top left: the outer group with grid and texts, the image group, then
// the buttons, each placed from the extent of what came before. The client size is set last, from
// the result. Texts and fonts must be final, since the sizes are measured from them.
void DataOutputDlg::LayoutControls() {
    const int inset = Inset(this);
    const int lineHeight = GetCharHeight();
    // boxes and buttons grow with the font at higher resolutions
    const int boxHeight = std::max(kBoxHeight, lineHeight + 8);
    // the buttons as their captions made them (wider and taller pictures at a larger font)
    const int buttonHeight = std::max(kButtonHeight, m_cancel->GetSize().y);
    const int buttonWidth = m_cancel->GetSize().x;
    // a group's controls start below its caption band
    const int band = CZyGroupBox::CaptionBandBottom(0, lineHeight) + 4;
    const int rowHeight = m_grid->GetRowHeight();
    const int headerHeight = m_header->GetBestSize().y;
    const int gridHeight = rowHeight * (QuantityTypeCount + 1) + 2;

    // the name column (half the grid) holds the longest quantity name
    int widestName = 0;
    for (wxPGProperty* row : m_rows)
        widestName = std::max(widestName, m_grid->GetTextExtent(row->GetLabel()).x);
    // The longest name plus 40 pixels must fit into the name column's share. At 50 percent a name
    // of 150 pixels gives 190 * 100 / 50 = 380; one of 100 gives 280, and the minimum of 320 wins.
    const int gridWidth = std::max(kGridWidth, (widestName + 40) * 100 / m_grid->NameColumnPercent());
    const int decimalsWidth = gridWidth + 2 * inset;
    const int decimalsHeight = band + headerHeight + gridHeight + inset;
    int labelWidth = 0;
    for (wxWindow* label : m_labels)
        labelWidth = std::max(labelWidth, label->GetBestSize().x);
    // wide enough for its whole caption too
    const int captionWidth = m_textsGroup->CaptionFitWidth();
    const int textsWidth = std::max({kBoxWidth + 2 * inset, labelWidth + 2 * inset, captionWidth});

    const int outerLeft = kMargin, outerTop = kMargin;
    const int innerTop = outerTop + band;
    const wxPoint decimalsAt(outerLeft + kMargin, innerTop);
    const wxPoint textsAt(decimalsAt.x + decimalsWidth + kMargin, innerTop);
    m_decimalsGroup->SetSize(wxRect(decimalsAt, wxSize(decimalsWidth, decimalsHeight)));
    m_textsGroup->SetSize(wxRect(textsAt, wxSize(textsWidth, decimalsHeight)));
    const int gridTop = decimalsAt.y + band;
    m_header->SetSize(decimalsAt.x + inset, gridTop, gridWidth, headerHeight);
    m_grid->SetSize(decimalsAt.x + inset, gridTop + headerHeight, gridWidth, gridHeight);
    m_grid->AdjustLayout();
    // Taken from the client width after the grid has its size, so the header's boundary matches
    // the column line inside the grid.
    const int split =
        CustomPropertyGridCtrl::NameColumnWidth(m_grid->NameColumnPercent(), m_grid->GetClientSize().x);
    // the header's two captions over the grid's two columns
    m_header->DeleteAllColumns();
    m_headings[0] = TextOf(res::IDS_GRID_HEADING_PROPERTY, Texts());
    m_headings[1] = TextOf(res::IDS_GRID_HEADING_VALUE, Texts());
    m_header->AppendColumn(wxHeaderColumnSimple(m_headings[0], split));
    m_header->AppendColumn(wxHeaderColumnSimple(m_headings[1], gridWidth - split));

    // three label and box pairs with equal gaps: a quarter of the free height each
    const int pairHeight = lineHeight + 2 + boxHeight;
    const int free = decimalsHeight - band - 3 * pairHeight;
    // Adding 2 before the division rounds to the nearest pixel: 101 free pixels give 25, 102 give
    // 26.
    const int gap = (free + 2) / 4;
    int y = textsAt.y + band - 4 + gap;
    for (int i = 0; i < 3; ++i) {
        m_labels[std::size_t(i)]->SetSize(textsAt.x + inset, y, labelWidth, lineHeight);
        m_boxes[std::size_t(i)]->SetSize(textsAt.x + inset, y + lineHeight + 2, textsWidth - 2 * inset,
                                         boxHeight);
        y += pairHeight + gap;
    }

    const int outerWidth = textsAt.x + textsWidth + kMargin - outerLeft;
    const int outerHeight = band + decimalsHeight + kMargin;
    m_outer->SetSize(outerLeft, outerTop, outerWidth, outerHeight);
    // The outer group covers the area of the inner groups and their controls, so it goes to the
    // bottom of the stacking order to stay behind them.
    m_outer->Lower();

    const int imageTop = outerTop + outerHeight + kMargin;
    const wxSize check = m_imageCopy->GetSize();
    const int imageHeight = band + check.y + kMargin;
    m_imageGroup->SetSize(outerLeft, imageTop, outerWidth, imageHeight);
    m_imageGroup->Lower();
    m_imageCopy->Move(outerLeft + kMargin, imageTop + band);

    const int buttonsTop = imageTop + imageHeight + kMargin;
    const int right = outerLeft + outerWidth;
    m_cancel->SetSize(right - buttonWidth, buttonsTop, buttonWidth, buttonHeight);
    m_ok->SetSize(right - 2 * buttonWidth - kMargin, buttonsTop, buttonWidth, buttonHeight);
    SetClientSize(right + kMargin, buttonsTop + buttonHeight + 12);
}

// Setting a property's value from code raises no wxEVT_PG_CHANGED, so filling the rows here does
// not run DecimalsChanged.
bool DataOutputDlg::TransferDataToWindow() {
    m_imageCopy->SetCheck(m_model.ImageCopy());
    for (int i = 0; i < 3; ++i)
        m_boxes[std::size_t(i)]->SetValue(
            wxString::FromUTF8(m_model.WorkingText(static_cast<DataOutputModel::Text>(i))));
    for (int q = 0; q < QuantityTypeCount; ++q)
        m_rows[std::size_t(q)]->SetValueFromString(wxString::Format("%d", m_model.Decimals(q)));
    return true;
}

void DataOutputDlg::OnGridChanged(wxPropertyGridEvent& event) {
    DecimalsChanged(event.GetProperty());
}

// Stores the number of a changed row in the model, or reports it and puts the model's number back.
// The heading row and a null row are not found in m_rows and are ignored.
void DataOutputDlg::DecimalsChanged(wxPGProperty* row) {
    const auto found = std::find(m_rows.begin(), m_rows.end(), row);
    if (row == nullptr || found == m_rows.end()) return;
    const int quantity = int(found - m_rows.begin());
    // Held as a long so that the range is tested before the cast to 16 bits, which wraps: 65540
    // would become 4 and look like a valid entry.
    long typed = 0;
    // Blanks around the number are dropped, so " 4 " reads as 4. An empty cell or "4.5" does not
    // convert and is refused.
    const bool number = row->GetValueAsString().Trim().Trim(false).ToLong(&typed);
    // a 16-bit number read as unsigned: negative entries are refused like those above 6
    const bool accepted = number && typed >= SHRT_MIN && typed <= USHRT_MAX &&
                          m_model.SetDecimals(quantity, static_cast<std::int16_t>(typed));
    if (accepted) return;
    // Tells TransferDataFromWindow that its commit ended in a refusal. The change event is handled
    // before CommitChangesFromEditor returns, so the flag is set in time.
    m_refused = true;
    m_messages.Show(DataOutputModel::kRefusedDecimalsText,
                    m_messages.Text(DataOutputModel::kRefusedDecimalsText).value_or(std::string()),
                    MessageIcon::Error);
    row->SetValueFromString(wxString::Format("%d", m_model.Decimals(quantity)));
    m_grid->RefreshProperty(row);
    // The row's editor takes the keys again, its value selected, once the grid has finished the
    // change it was making: the grid keeps the focus for itself until then.
    CallAfter([this, row] {
        m_grid->OpenEditor(row);
        FocusRefusedInput(m_grid->GetEditorControl());
    });
}

bool DataOutputDlg::TransferDataFromWindow() {
    // a value still in the grid's editor counts; a refused one holds the dialog (its cell opens again)
    m_refused = false;
    m_grid->CommitChangesFromEditor();
    if (m_refused) return false;
    m_model.SetImageCopy(m_imageCopy->IsChecked());
    // The boxes are read again, so a text whose focus commit has not run yet still counts.
    for (int i = 0; i < 3; ++i)
        m_model.SetText(static_cast<DataOutputModel::Text>(i),
                        m_boxes[std::size_t(i)]->GetValue().utf8_string());
    // The one step that changes m_settings, placed after the last point at which the dialog can
    // refuse.
    m_model.Accept(m_settings);
    return true;
}

} // namespace zy
