/*
 * A settings dialog of four tab pages over a DataSettingModel: data size, invalid pixels, image
 * correction and luminance conversion. Radio buttons and check boxes write to the model when
 * clicked, while the number boxes are read together by ReadControls. That reading guards a tab
 * change by the user, SelectPage and Validate alike. The constructor builds all the pages at once,
 * because the dialog's height depends on the lowest control and ReadControls reads boxes on
 * several pages. RunForNextMeasurement wraps the dialog in one modal call.
 */
#include "app/data/window/DataSetting.h"
#include "app/controls/DialogControlColors.h"

#include "app/controls/BackgroundProvider.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TabRowLayout.h"
#include "app/controls/UserDecimal.h"
#include "app/controls/ZyEditBox.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dc.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace zy {

namespace {

constexpr int kTabId = 350;
constexpr int kMargin = 10;
constexpr int kIndent = 16;
const int kSizes[3] = {980, 490, 196};

} // namespace

// A white page of the tab control; the skinned controls on it paint over its white.
class DataSetting::Page : public wxPanel, public BackgroundProvider, public SharedControlColors {
public:
    explicit Page(wxWindow* parent) : wxPanel(parent) { SetBackgroundColour(*wxWHITE); }
    void PaintBackground(wxDC& dc, const wxPoint&, const wxSize& size) override {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(wxPoint(0, 0), size);
    }
    // The lowest point any control reaches, for the dialog's height.
    int Bottom() const {
        // GetBottom is the last pixel row inside a rectangle, so 1 is added for the edge below it:
        // a control at y 10 with height 24 counts as 34. A page without children gives 0.
        int bottom = 0;
        for (const wxWindow* child : GetChildren())
            bottom = std::max(bottom, child->GetRect().GetBottom() + 1);
        return bottom;
    }
};

// The order of steps matters: m_boxHeight comes before the pages, whose number boxes use it, the
// pages before the final height, which is taken from their contents, and ShowEnabling after the
// controls it touches.
DataSetting::DataSetting(wxWindow* parent, const TextSource* texts, UserMessages& messages,
                         DataSettingModel model)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_DATA_SETTING_TITLE>, wxSize(660, 380), texts),
      m_messages(messages), m_model(std::move(model)) {
    // edit boxes as tall as the text needs at the screen's resolution
    m_boxHeight = std::max(24, GetCharHeight() + 10);
    // This is the page order. The pages array below and the page numbers in ReadControls have to
    // agree with it.
    const int captions[4] = {res::IDS_RESOLUTION, res::IDS_PROP_INVALID_PIXELS,
                             res::IDS_PROP_IMAGE_CORRECTION, res::IDS_PROP_LUMINANCE_CONVERSION};
    // The row of tabs decides the width when the captions are long (English at 144 dpi).
    std::vector<int> captionWidths;
    for (int caption : captions)
        captionWidths.push_back(GetTextExtent(wxString::FromUTF8(Text(caption))).x);
    const TabRowLayout row(captionWidths, GetCharHeight());
    const int rowRight = row.TabRect(3, 3).GetRight() + 1 + 8;
    SetClientSize(std::max(GetClientSize().x, rowRight + 2 * kMargin), GetClientSize().y);
    const int width = GetClientSize().x - 2 * kMargin;
    m_tabs = new MyTabCtrl(this, kTabId, wxPoint(kMargin, kMargin), wxSize(width, 300));
    // The height of the tab row is found by subtraction from the provisional 300: a book 270 high
    // means a row of 30.
    const int rowHeight = 300 - m_tabs->Book()->GetSize().y;
    Page* pages[4] = {BuildSizePage(), BuildInvalidPixelPage(), BuildCorrectionPage(), BuildLuminancePage()};
    int content = 0;
    for (int i = 0; i < 4; ++i) {
        m_tabs->AddPage(pages[i], wxString::FromUTF8(Text(captions[i])));
        content = std::max(content, pages[i]->Bottom());
    }
    // Larger fonts (144 dpi) make the pages taller: the dialog grows, nothing is clipped.
    const int buttonsHeight = 10 + 24 + 10; // the base's OK and Cancel
    // With a tab row of 30 and a lowest control ending at 320 the sum is 10 + 30 + 320 + 10 + 44 =
    // 414, and a smaller client height is raised to that.
    SetClientSize(GetClientSize().x,
                  std::max(GetClientSize().y, kMargin + rowHeight + content + kMargin + buttonsHeight));
    m_tabs->SetSize(width, GetClientSize().y - kMargin - buttonsHeight);
    // Selected before the handler below is bound, so opening on page 0 does not count as leaving a
    // page.
    m_tabs->SetSelection(0);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
        // ReadControls runs first so that the model holds the present entries when ChangePage
        // looks at it. ChangePage returns true to refuse, the opposite sense to ReadControls.
        if (!ReadControls(true) || m_model.ChangePage(event.GetSelection())) event.Veto();
    });
    AddOkCancel(TextPlaceholder<res::IDS_DIALOG_OK>, TextPlaceholder<res::IDS_DIALOG_CANCEL>);
    ShowEnabling();
}

// Returns 1 when record was replaced and 0 when the dialog ended in any way other than kIdOk;
// record is then left as it was. The dialog edits its own model, and a new record is made from it
// only after OK.
int DataSetting::RunForNextMeasurement(wxWindow* parent, const TextSource* texts, UserMessages& messages,
                                       DataSettingsRecord& record, int mode) {
    DataSetting dialog(parent, texts, messages, DataSettingModel::ForNextMeasurement(record, mode));
    if (dialog.ShowModal() != kIdOk) return 0;
    record = dialog.Model().MakeRecord();
    return 1;
}

std::string DataSetting::Text(int id) const {
    return ExpandPlaceholders("{{" + std::to_string(id) + "}}", Texts());
}

wxStaticText* DataSetting::Label(wxWindow* parent, int id, const wxString& text) {
    auto* label = new wxStaticText(parent, id, text);
    label->SetSize(label->GetBestSize());
    return label;
}

// The field's format decides the input rules: zero decimals means whole numbers, with mode 2 and
// -1 as the decimals, anything else mode 3 with the format's count. A sign is not allowed in
// either case. The caller fills in the value, and PlaceRow sets the position.
ZyEditBox* DataSetting::NumberBox(wxWindow* parent, int id, DataSettingModel::Field field) {
    auto* box = new ZyEditBox(parent, id, wxDefaultPosition, wxSize(90, m_boxHeight));
    const DataSettingModel::BoxFormat format = DataSettingModel::Format(field);
    const bool whole = format.decimals == 0;
    box->SetMode(whole ? 2 : 3);
    box->SetDecimalAllowed(!whole);
    box->SetSignAllowed(false);
    box->SetDecimals(whole ? -1 : format.decimals);
    box->SetSeparator(UserDecimal::Separator());
    box->BuildFilter();
    box->SetRightAligned(true);
    return box;
}

// Puts the label at left and the box, with its unit if there is one, against right, then returns
// the height by which the caller moves on. Label and unit may be null. The height is the larger of
// box and label, and each part is centred in it.
int DataSetting::PlaceRow(wxStaticText* label, ZyEditBox* box, wxStaticText* unit, int left, int right, int y,
                          int boxWidth) {
    const int height = std::max(m_boxHeight, label ? label->GetSize().y : 0);
    int boxRight = right;
    if (unit) {
        unit->Move(right - unit->GetSize().x, y + (height - unit->GetSize().y) / 2);
        // With right at 600, a unit 24 wide starts at 576 and the box ends 6 pixels before it, at
        // 570; a box 100 wide then starts at 470.
        boxRight = right - unit->GetSize().x - 6;
    }
    box->SetSize(boxRight - boxWidth, y + (height - m_boxHeight) / 2, boxWidth, m_boxHeight);
    if (label) label->Move(left, y + (height - label->GetSize().y) / 2);
    return height;
}

DataSetting::Page* DataSetting::BuildSizePage() {
    auto* page = new Page(m_tabs->Book());
    const int width = m_tabs->Book()->GetSize().x;
    wxStaticText* caption = Label(page, 840, wxString::FromUTF8(Text(res::IDS_PROP_DATA_SIZE)));
    const int current = m_model.size.current == 490 ? 86 : m_model.size.current == 196 ? 87 : 85;
    wxStaticText* size = Label(page, 841, wxString::FromUTF8(Text(current)));
    caption->Move(kIndent, kMargin + 2);
    size->Move(kIndent + caption->GetSize().x + 12, kMargin + 2);
    const int groupTop = caption->GetRect().GetBottom() + 1 + kMargin;
    auto* group = new CZyGroupBox(page, wxID_ANY, wxString::FromUTF8(Text(res::IDS_PROP_WORKING_SIZE)));
    // The height of 200 is provisional. The radios start below the group's caption, and the real
    // height is set at the end, when y has passed the last of them.
    group->SetSize(kMargin, groupTop, width - 2 * kMargin, 200);
    int y = groupTop + group->GetCaptionRect().GetBottom() + 1 + 8;
    const int captions[3] = {85, 86, 87};
    RadioRingNode* ring[3];
    for (int i = 0; i < 3; ++i) {
        auto* radio = new CZyRDButton(page, 837 + i, wxString::FromUTF8(Text(captions[i])));
        radio->LoadImages();
        radio->SetSize(radio->GetBestSize());
        radio->Move(kMargin + kIndent, y);
        y += radio->GetSize().y + 8;
        radio->Enable(m_model.SizeChoiceEnabled(kSizes[i]));
        const int chosen = kSizes[i];
        // A click puts the size straight into the model; ReadControls does not deal with it.
        // chosen is captured as a copy, so each handler keeps its own size.
        radio->Bind(wxEVT_RADIOBUTTON, [this, chosen](wxCommandEvent&) { m_model.size.chosen = chosen; });
        m_sizeRadios[std::size_t(i)] = radio;
        ring[i] = radio;
    }
    RadioRingNode::LinkCycle(ring, 3);
    for (int i = 0; i < 3; ++i)
        if (m_model.size.chosen == kSizes[i]) m_sizeRadios[std::size_t(i)]->SetCheck(1);
    group->SetSize(kMargin, groupTop, width - 2 * kMargin, y - groupTop + 4);
    return page;
}

DataSetting::Page* DataSetting::BuildInvalidPixelPage() {
    auto* page = new Page(m_tabs->Book());
    const int width = m_tabs->Book()->GetSize().x;
    m_invalidOn = new CZyCKBox(page, 846, wxString::FromUTF8(Text(res::IDS_SPOT_EXCLUDE_INVALID)));
    m_invalidOn->LoadImages();
    m_invalidOn->SetSize(m_invalidOn->GetBestSize());
    m_invalidOn->Move(kIndent, kMargin);
    m_invalidOn->SetCheck(m_model.invalidPixels.on == 1 ? 1 : 0);
    m_invalidOn->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_model.invalidPixels.on = m_invalidOn->IsChecked() ? 1 : 0;
        ShowEnabling();
    });
    const int groupTop = m_invalidOn->GetRect().GetBottom() + 1 + kMargin;
    auto* group = new CZyGroupBox(page, wxID_ANY, wxString::FromUTF8(Text(res::IDS_SPOT_INVALID_PLANE)));
    group->SetSize(kMargin, groupTop, width - 2 * kMargin, 200);
    int y = groupTop + group->GetCaptionRect().GetBottom() + 1 + 8;
    // The position in this list is the channel number that the model stores, 0 to 2.
    const int captions[3] = {res::IDS_SPOT_PLANE_Y, res::IDS_QUANTITY_X, res::IDS_QUANTITY_Z};
    RadioRingNode* ring[3];
    int x = kMargin + kIndent;
    for (int i = 0; i < 3; ++i) {
        auto* radio = new CZyRDButton(page, 843 + i, wxString::FromUTF8(Text(captions[i])));
        radio->LoadImages();
        radio->SetSize(radio->GetBestSize());
        radio->Move(x, y);
        x += radio->GetSize().x + 24;
        radio->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { m_model.invalidPixels.channel = i; });
        m_channelRadios[std::size_t(i)] = radio;
        ring[i] = radio;
    }
    RadioRingNode::LinkCycle(ring, 3);
    const int channel = m_model.invalidPixels.channel;
    // A channel outside 0 to 2 would index past m_channelRadios; with the test, no radio is
    // checked here.
    if (channel >= 0 && channel < 3) m_channelRadios[std::size_t(channel)]->SetCheck(1);
    y += m_channelRadios[0]->GetSize().y + 12;
    m_invalidLabel = Label(page, 848, wxString::FromUTF8(Text(res::IDS_SPOT_THRESHOLD)));
    m_invalidThreshold = NumberBox(page, 849, DataSettingModel::InvalidThresholdField);
    m_invalidThreshold->SetNumber(m_model.invalidPixels.threshold,
                                  DataSettingModel::Format(DataSettingModel::InvalidThresholdField).shown);
    y += PlaceRow(m_invalidLabel, m_invalidThreshold, nullptr, kMargin + kIndent, width - kMargin - kIndent,
                  y, 100) +
         12;
    group->SetSize(kMargin, groupTop, width - 2 * kMargin, y - groupTop);
    return page;
}

DataSetting::Page* DataSetting::BuildCorrectionPage() {
    auto* page = new Page(m_tabs->Book());
    const int width = m_tabs->Book()->GetSize().x;
    const int inner = kMargin + kIndent;
    const int right = width - kMargin - kIndent;
    m_correctionOn = new CZyCKBox(page, 1025, wxString::FromUTF8(Text(res::IDS_CORRECTION_ON)));
    m_correctionOn->LoadImages();
    m_correctionOn->SetSize(m_correctionOn->GetBestSize());
    m_correctionOn->Move(kIndent, kMargin);
    m_correctionOn->SetCheck(m_model.correction.on == 1 ? 1 : 0);
    // When correction is not allowed the check box is greyed but still shows the model's state.
    // The number boxes depend on correction.on alone, in ShowEnabling.
    m_correctionOn->Enable(m_model.correction.allowed == 1);
    m_correctionOn->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_model.correction.on = m_correctionOn->IsChecked() ? 1 : 0;
        ShowEnabling();
    });
    auto label = [this, page](int id, const wxString& text) {
        wxStaticText* l = Label(page, id, text);
        m_correctionLabels.push_back(l);
        return l;
    };
    // A group of rows: its caption band, then each row placed by `rows` from y on; the group's bottom.
    auto group = [&](int top, int caption, auto rows) {
        // rows receives the first free y under the caption and returns where its last row ends;
        // the group is then resized to end 6 pixels below that. The provisional 200 only serves
        // until the rows are placed.
        auto* box = new CZyGroupBox(page, wxID_ANY, wxString::FromUTF8(Text(caption)));
        box->SetSize(kMargin, top, width - 2 * kMargin, 200);
        const int bottom = rows(top + box->GetCaptionRect().GetBottom() + 1 + 6) + 6;
        box->SetSize(kMargin, top, width - 2 * kMargin, bottom - top);
        return bottom;
    };

    int y = m_correctionOn->GetRect().GetBottom() + 1 + 8;
    y = group(y, res::IDS_CORRECTION_COUNT,
              [&](int row) {
                  // The slots of m_correctionBoxes are rows, columns, height, width and threshold,
                  // 0 to 4. Boxes relies on this order.
                  m_correctionBoxes[0] = NumberBox(page, 1029, DataSettingModel::RowsField);
                  m_correctionBoxes[1] = NumberBox(page, 1030, DataSettingModel::ColumnsField);
                  m_correctionBoxes[0]->SetValue(wxString::Format("%d", m_model.correction.rows));
                  m_correctionBoxes[1]->SetValue(wxString::Format("%d", m_model.correction.columns));
                  wxStaticText* times = label(1022, wxString::FromUTF8(Text(res::IDS_CORRECTION_TIMES)));
                  const int height =
                      PlaceRow(label(1023, wxString::FromUTF8(Text(res::IDS_CORRECTION_ROW_COLUMN))),
                               m_correctionBoxes[1], nullptr, inner, right, row, 60);
                  // PlaceRow has put the columns box at the right, and the rest is built leftwards
                  // from it. With right at 600 that box starts at 540, a times sign 8 wide at 524,
                  // and the rows box at 524 - 8 - 60 = 456.
                  times->Move(m_correctionBoxes[1]->GetPosition().x - 8 - times->GetSize().x,
                              row + (height - times->GetSize().y) / 2);
                  m_correctionBoxes[0]->SetSize(times->GetPosition().x - 8 - 60,
                                                m_correctionBoxes[1]->GetPosition().y, 60, m_boxHeight);
                  return row + height;
              }) +
        8;
    y = group(y, res::IDS_CORRECTION_TARGET,
              [&](int row) {
                  const int texts[2] = {res::IDS_CORRECTION_LENGTH_V, res::IDS_CORRECTION_LENGTH_H};
                  const int labels[2] = {1018, 1019};
                  const int boxes[2] = {1028, 1026};
                  const int units[2] = {1020, 1021};
                  const float lengths[2] = {m_model.correction.height, m_model.correction.width};
                  const DataSettingModel::Field fields[2] = {DataSettingModel::HeightField,
                                                             DataSettingModel::WidthField};
                  // Height goes into slot 2 and width into slot 3. Only the first row adds a gap
                  // of 6, since the group lambda supplies the space below the last one.
                  for (int i = 0; i < 2; ++i) {
                      m_correctionBoxes[std::size_t(2 + i)] = NumberBox(page, boxes[i], fields[i]);
                      m_correctionBoxes[std::size_t(2 + i)]->SetNumber(
                          lengths[i], DataSettingModel::Format(fields[i]).shown);
                      row += PlaceRow(label(labels[i], wxString::FromUTF8(Text(texts[i]))),
                                      m_correctionBoxes[std::size_t(2 + i)],
                                      label(units[i], wxString::FromUTF8(Text(res::IDS_UNIT_MM))), inner,
                                      right, row, 100) +
                             (i == 0 ? 6 : 0);
                  }
                  return row;
              }) +
        8;
    group(y, res::IDS_CORRECTION_THRESHOLD, [&](int row) {
        m_correctionBoxes[4] = NumberBox(page, 365, DataSettingModel::CorrectionThresholdField);
        m_correctionBoxes[4]->SetNumber(
            m_model.correction.threshold,
            DataSettingModel::Format(DataSettingModel::CorrectionThresholdField).shown);
        // A plain "%": the language tables hold no text with a '%' that is not a conversion.
        return row + PlaceRow(nullptr, m_correctionBoxes[4], label(934, "%"), inner, right, row, 100);
    });
    return page;
}

DataSetting::Page* DataSetting::BuildLuminancePage() {
    auto* page = new Page(m_tabs->Book());
    const int width = m_tabs->Book()->GetSize().x;
    auto* group = new CZyGroupBox(page, wxID_ANY, wxString::FromUTF8(Text(res::IDS_LUMCONV_GROUP)));
    group->SetSize(kMargin, kMargin, width - 2 * kMargin, 200);
    const int y = kMargin + group->GetCaptionRect().GetBottom() + 1 + 8;
    m_reflectance = NumberBox(page, 853, DataSettingModel::ReflectanceField);
    m_reflectance->SetNumber(m_model.reflectance,
                             DataSettingModel::Format(DataSettingModel::ReflectanceField).shown);
    const int height = PlaceRow(Label(page, 852, wxString::FromUTF8(Text(res::IDS_LUMCONV_REFLECTANCE))),
                                m_reflectance, nullptr, kMargin + kIndent, width - kMargin - kIndent, y, 100);
    // y counts from the top of the page, so the group's own top, kMargin, is subtracted to leave
    // 12 pixels under the row.
    group->SetSize(kMargin, kMargin, width - 2 * kMargin, y + height + 12 - kMargin);
    return page;
}

// Brings the enabled state in line with the model's two on flags, so it has to run after each
// change of either. Greyed boxes keep their contents, and ReadControls reads them like the others.
void DataSetting::ShowEnabling() {
    const bool invalidOn = m_model.invalidPixels.on == 1;
    for (CZyRDButton* radio : m_channelRadios)
        radio->Enable(invalidOn);
    m_invalidLabel->Enable(invalidOn);
    m_invalidThreshold->Enable(invalidOn);
    const bool correctionOn = m_model.correction.on == 1;
    for (ZyEditBox* box : m_correctionBoxes)
        box->Enable(correctionOn);
    for (wxStaticText* l : m_correctionLabels)
        l->Enable(correctionOn);
}

// Works in two stages. Nothing is stored until each box has given a usable number; then the model
// takes them all and its own Validate judges the ranges. After a range refusal the model therefore
// holds the refused values until a later read replaces them. With showMessage false the result
// comes back without a message, tab change or move of the focus.
bool DataSetting::ReadControls(bool showMessage) {
    double values[DataSettingModel::FieldCount] = {};
    const std::array<ZyEditBox*, DataSettingModel::FieldCount> boxes = Boxes();
    // The page of each field in field order: index 0 is on page 1, 1 to 5 on page 2, 6 on page 3.
    // Page 0 has no number box.
    const int pages[DataSettingModel::FieldCount] = {1, 2, 2, 2, 2, 2, 3};
    for (int i = 0; i < DataSettingModel::FieldCount; ++i) {
        // A whole-number field also refuses a fraction: 3.5 cut to a long is 3, which differs from
        // the value read, while 3.0 passes.
        const bool whole = DataSettingModel::Format(DataSettingModel::Field(i)).decimals == 0;
        if (!boxes[std::size_t(i)]->GetNumber(values[i]) ||
            (whole && values[i] != static_cast<double>(static_cast<long>(values[i])))) {
            if (showMessage) {
                m_tabs->SetSelection(pages[i]);
                const int id = whole ? res::IDS_ENTER_INTEGER : res::IDS_ENTER_NUMBER;
                m_messages.Show(id, m_messages.Text(id).value_or(std::string()), MessageIcon::Warning);
                FocusRefusedInput(boxes[std::size_t(i)]);
            }
            return false;
        }
    }
    m_model.invalidPixels.threshold = float(values[0]);
    // The clamp keeps the conversion to int in range: 1e12 becomes 1000000, and Validate judges
    // that number.
    m_model.correction.rows = int(std::clamp(values[1], -1e6, 1e6));
    m_model.correction.columns = int(std::clamp(values[2], -1e6, 1e6));
    m_model.correction.height = float(values[3]);
    m_model.correction.width = float(values[4]);
    m_model.correction.threshold = float(values[5]);
    m_model.reflectance = float(values[6]);
    if (const auto error = m_model.Validate()) {
        if (showMessage) {
            m_tabs->SetSelection(error->page);
            const int id = error->wholeNumber ? res::IDS_ENTER_INTEGER_RANGE : res::IDS_ENTER_NUMBER_RANGE;
            // The library's texts take exactly two conversions each (checked when they are built):
            // integers for the whole-number message, floating point for the other.
            const std::string format = m_messages.Text(id).value_or(std::string());
            // snprintf cuts a longer text at 511 characters and ends it with a null. If the text
            // is not found, the format and so the message are empty.
            char text[512] = {};
            if (error->wholeNumber)
                std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(error->minimum),
                              static_cast<int>(error->maximum));
            else
                std::snprintf(text, sizeof text, format.c_str(), error->minimum, error->maximum);
            m_messages.Show(id, text, MessageIcon::Warning);
            FocusRefusedInput(boxes[std::size_t(error->field)]);
        }
        return false;
    }
    return true;
}

// Has to follow the order of DataSettingModel::Field, because ReadControls turns an index into a
// field and error->field into an index. A new field needs its place here, in the pages table and
// among the assignments there.
std::array<ZyEditBox*, DataSettingModel::FieldCount> DataSetting::Boxes() const {
    return {m_invalidThreshold,   m_correctionBoxes[0], m_correctionBoxes[1], m_correctionBoxes[2],
            m_correctionBoxes[3], m_correctionBoxes[4], m_reflectance};
}

// Overrides the wxWidgets validation hook. When it returns true, ReadControls has already stored
// the box values in the model.
bool DataSetting::Validate() {
    return ReadControls(true);
}

// Changes the page from code. A number out of range gives false, and the page already shown gives
// true without reading the boxes.
bool DataSetting::SelectPage(int page) {
    if (page < 0 || page >= DataSettingModel::PageCount) return false;
    if (page == m_tabs->GetSelection()) return true;
    // as the user's tab change: the page left must hold good values
    if (!ReadControls(true) || m_model.ChangePage(page)) return false;
    m_tabs->SetSelection(page);
    return true;
}

} // namespace zy
