/*
 * Runs a settings page for the number of tones, the scale limits, the grid pitch, the colour mode
 * and three special colours, with a palette and a bar as preview. Fill loads a record into m_model
 * and ShowModel copies the model to the controls; Collect hands the model's state back. Handlers
 * send each input to the model first and then reread the texts, enabled states and preview that
 * depend on it. m_showing marks writes made by the page itself, which the handlers must not take
 * for user input.
 */
#include "app/views/window/CToneSetting.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/ColorSwatchButton.h"
#include "app/controls/FocusCommit.h"
#include "app/controls/ZyEditBox.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CStaticColorHorizontalBar.h"
#include "app/views/window/ColorPaletteWindow.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace zy {
namespace {

// Creates a right-aligned number field. Mode 1, used for the two limits, admits decimals and a
// sign; the pitch field uses mode 2 and gets neither. The filter is built once these choices are
// set.
ZyEditBox* NumberBox(wxWindow* parent, int id, int mode) {
    auto* box = new ZyEditBox(parent, id);
    box->SetMode(mode);
    box->SetDecimalAllowed(mode == 1);
    box->SetSignAllowed(mode == 1);
    box->SetDecimals(-1);
    box->BuildFilter();
    box->SetRightAligned(true);
    return box;
}

} // namespace

CToneSetting::CToneSetting(wxWindow* parent, const GraphSettingsServices& services)
    : GraphSettingsPageWindow(parent, services), m_model(services.output, services.decimal) {
    // the rules report their changes through the page
    m_model.SetChangeReport([this] { ReportChange(); });
    m_toneGroup = new CZyGroupBox(this, 634, WxText(res::IDS_GRAPH_TONE_COUNT, "Number of tones"));
    wxArrayString toneItems;
    for (int n : ToneSettingModel::kToneItems)
        toneItems.Add(wxString::Format("%d", n));
    m_tones = new CZyCMBox();
    m_tones->Create(this, kIdTones, wxDefaultPosition, wxSize(Dip(100), Dip(24)), toneItems, 0);
    m_tones->LoadImages(0);
    // The list can be typed into, so its length is capped at three characters. That still admits
    // 999; whether a typed count is accepted is decided by TypeTones.
    if (wxTextCtrl* edit = m_tones->GetTextCtrl()) edit->SetMaxLength(3);

    m_scaleGroup = new CZyGroupBox(this, 635, WxText(res::IDS_GRAPH_SCALE, "Scale"));
    m_upperLabel = new wxStaticText(this, 636, WxText(res::IDS_STAT_MAXIMUM, "Maximum"));
    m_upperAutomatic = new CZyCKBox(this, kIdUpperAutomatic);
    m_upper = NumberBox(this, kIdUpper, 1);
    m_lowerLabel = new wxStaticText(this, 637, WxText(res::IDS_STAT_MINIMUM, "Minimum"));
    m_lowerAutomatic = new CZyCKBox(this, kIdLowerAutomatic);
    m_lower = NumberBox(this, kIdLower, 1);
    m_intervalLabel = new wxStaticText(this, 638, WxText(res::IDS_GRAPH_INTERVAL, "Interval:"));
    // Display only: the text comes from the model, and the handlers for tones, automatic limits
    // and leaving a limit field write it again after their change.
    m_interval = new ZyEditBox(this, kIdInterval);
    m_interval->SetMode(-1); // shows "----" too
    m_interval->BuildFilter();
    m_interval->SetRightAligned(true);
    m_interval->SetReadOnly(true);

    m_pitchGroup = new CZyGroupBox(this, 986, WxText(res::IDS_GRAPH_GRID_PITCH, ""));
    m_pitchAutomatic = new CZyCKBox(this, kIdPitchAutomatic);
    m_pitch = NumberBox(this, kIdPitch, 2);
    m_numberDisplay =
        new CZyCKBox(this, kIdNumberDisplay, WxText(res::IDS_GRAPH_NUMBER_DISPLAY, "Show values"));

    m_modeGroup = new CZyGroupBox(this, 639, WxText(res::IDS_GRAPH_COLOR_MODE, "Color mode"));
    wxArrayString modes;
    modes.Add(WxText(res::IDS_GRAPH_GREY_RAMP, "Grey"));
    modes.Add(WxText(res::IDS_GRAPH_COLOR_RAMP, "Color"));
    m_colorMode = new CZyCMBox();
    m_colorMode->Create(this, kIdColorMode, wxDefaultPosition, wxSize(Dip(100), Dip(24)), modes,
                        wxCB_READONLY);
    m_colorMode->LoadImages(0);

    m_colorGroup = new CZyGroupBox(this, 640, WxText(res::IDS_GRAPH_COLORS, "Colors"));
    const int labelIds[] = {res::IDS_GRAPH_OVER_COLOR, res::IDS_GRAPH_UNDER_COLOR,
                            res::IDS_GRAPH_ERROR_COLOR};
    const char* labelTexts[] = {"Over range:", "Under range:", "Error:"};
    const int swatchIds[] = {kIdOverColor, kIdUnderColor, kIdErrorColor};
    for (int i = 0; i < 3; ++i) {
        m_colorLabels[i] = new wxStaticText(this, 641 + i, WxText(labelIds[i], labelTexts[i]));
        m_swatches[i] =
            new ColorSwatchButton(this, swatchIds[i], wxDefaultPosition, wxSize(Dip(48), Dip(18)));
    }
    m_palette = new ColorPaletteWindow(this, kIdPalette, wxDefaultPosition, wxDefaultSize);
    m_bar = new CStaticColorHorizontalBar(this, kIdColorBar, wxDefaultPosition, wxDefaultSize);
    for (CZyCKBox* box : {m_upperAutomatic, m_lowerAutomatic, m_pitchAutomatic, m_numberDisplay})
        box->LoadImages();
    for (CZyCKBox* box : {m_upperAutomatic, m_lowerAutomatic, m_pitchAutomatic})
        box->SetSize(box->GetBestSize());
    m_numberDisplay->SetSize(m_numberDisplay->GetBestSize());

    Bind(wxEVT_TEXT, &CToneSetting::OnTonesText, this, kIdTones);
    Bind(wxEVT_COMBOBOX, &CToneSetting::OnTonesSelected, this, kIdTones);
    // Closing the list is handled apart from choosing an entry, as it can close without a choice.
    // The preview and interval are reread because CloseUpTones may have changed the tone count.
    Bind(
        wxEVT_COMBOBOX_CLOSEUP,
        [this](wxCommandEvent& e) {
            e.Skip();
            if (m_showing) return;
            m_model.CloseUpTones();
            UpdatePreview();
            m_interval->SetValue(wxString::FromUTF8(m_model.IntervalText()));
        },
        kIdTones);
    Bind(wxEVT_COMBOBOX, &CToneSetting::OnColorMode, this, kIdColorMode);
    Bind(wxEVT_CHECKBOX, &CToneSetting::OnCheck, this);
    Bind(wxEVT_TEXT, &CToneSetting::OnLimitText, this, kIdUpper);
    Bind(wxEVT_TEXT, &CToneSetting::OnLimitText, this, kIdLower);
    Bind(wxEVT_TEXT, &CToneSetting::OnLimitText, this, kIdPitch);
    for (ZyEditBox* box : {m_upper, m_lower}) {
        const bool upper = box == m_upper;
        // Typing only passes the raw text to the model; the field is rewritten here, when the user
        // leaves it, so the text is not replaced under the caret. upper is captured by value
        // because each of the two callbacks needs its own side after the loop has ended.
        FocusCommit::Attach(box->TextCtrl(), [this, upper](FocusCommit::Cause) {
            m_model.LeaveLimit(upper);
            (upper ? m_upper : m_lower)->SetValue(wxString::FromUTF8(m_model.LimitText(upper)));
            m_interval->SetValue(wxString::FromUTF8(m_model.IntervalText()));
        });
    }
    Bind(wxEVT_BUTTON, &CToneSetting::OnSwatch, this, kIdOverColor);
    Bind(wxEVT_BUTTON, &CToneSetting::OnSwatch, this, kIdUnderColor);
    Bind(wxEVT_BUTTON, &CToneSetting::OnSwatch, this, kIdErrorColor);
    // The controls were created at default positions, so this call must follow the creation of
    // them all.
    LayoutControls();
}

// Places the controls in two columns: tones, scale and pitch on the left, colour mode, colours and
// preview on the right. y walks down a column from group to group, while top walks down the rows
// inside a group.
void CToneSetting::LayoutControls() {
    const int pad = Dip(8), line = Dip(24), gap = Dip(6);
    const int columnWidth = Dip(236);
    // Sizes a group for its number of rows and returns the y of the first row below the caption.
    // With Dip(n) equal to n, one row makes it 60 high and three rows 120. The size is set before
    // the caption rectangle is read.
    auto group = [&](CZyGroupBox* box, int x, int y, int width, int rows) {
        box->SetSize(x, y, width, Dip(30) + rows * (line + gap));
        return y + box->GetCaptionRect().GetBottom() + Dip(6);
    };
    // Centres a control on its row: a text 16 high in a row of 24 moves down by 4.
    auto label = [&](wxStaticText* text, int x, int y) { text->Move(x, y + (line - text->GetSize().y) / 2); };
    auto check = [&](CZyCKBox* box, int x, int y) { box->Move(x, y + (line - box->GetSize().y) / 2); };

    int x = pad, y = pad;
    int top = group(m_toneGroup, x, y, columnWidth, 1);
    m_tones->SetSize(x + Dip(12), top, Dip(100), line);
    y = m_toneGroup->GetRect().GetBottom() + gap;

    top = group(m_scaleGroup, x, y, columnWidth, 3);
    // With Dip(n) equal to n, the fields start 122 into the column and are 236 - 134 = 102 wide.
    // They end at 224, which leaves the same margin of 12 on the right as the labels have on the
    // left.
    const int labelX = x + Dip(12), checkX = x + Dip(96), boxX = x + Dip(122), boxW = columnWidth - Dip(134);
    label(m_upperLabel, labelX, top);
    check(m_upperAutomatic, checkX, top);
    m_upper->SetSize(boxX, top, boxW, line);
    top += line + gap;
    label(m_lowerLabel, labelX, top);
    check(m_lowerAutomatic, checkX, top);
    m_lower->SetSize(boxX, top, boxW, line);
    top += line + gap;
    label(m_intervalLabel, labelX, top);
    m_interval->SetSize(boxX, top, boxW, line);
    y = m_scaleGroup->GetRect().GetBottom() + gap;

    top = group(m_pitchGroup, x, y, columnWidth, 1);
    check(m_pitchAutomatic, checkX, top);
    m_pitch->SetSize(boxX, top, boxW, line);
    y = m_pitchGroup->GetRect().GetBottom() + gap;
    check(m_numberDisplay, x + Dip(4), y);

    // Starts the right column back at the top; with Dip(n) equal to n, x is 8 + 236 + 8 = 252.
    x = pad + columnWidth + pad;
    const int rightWidth = Dip(220);
    y = pad;
    top = group(m_modeGroup, x, y, rightWidth, 1);
    m_colorMode->SetSize(x + Dip(12), top, Dip(140), line);
    y = m_modeGroup->GetRect().GetBottom() + gap;
    top = group(m_colorGroup, x, y, rightWidth, 3);
    for (int i = 0; i < 3; ++i) {
        label(m_colorLabels[i], x + Dip(12), top);
        m_swatches[i]->SetSize(x + rightWidth - Dip(12) - Dip(48), top + (line - Dip(18)) / 2, Dip(48),
                               Dip(18));
        top += line + gap;
    }
    y = m_colorGroup->GetRect().GetBottom() + gap;
    // 16 rows of 256 tones: tall enough that a cell's colour, not its one-pixel frame, shows
    m_paletteRect = wxRect(x, y, rightWidth, Dip(176));
    m_palette->SetSize(m_paletteRect);
    // Placed from the stored rectangle and not from the palette's current size, so the bar stays
    // put when the palette shrinks to its grid.
    m_bar->SetSize(x, m_paletteRect.GetBottom() + gap, rightWidth, Dip(16));
    SetMinSize(wxSize(x + rightWidth + pad, m_bar->GetRect().GetBottom() + pad));
}

void CToneSetting::Fill(const ViewDisplaySettings& record) {
    m_model.Fill(record);
    ShowModel();
}

// Copies the whole model to the controls. The flag stays up throughout, because a half-filled page
// would otherwise send its old or partial values back into the model through the text and check
// handlers.
void CToneSetting::ShowModel() {
    m_showing = true;
    m_tones->SetValue(wxString::FromUTF8(m_model.ToneText()));
    m_upper->SetValue(wxString::FromUTF8(m_model.LimitText(true)));
    m_lower->SetValue(wxString::FromUTF8(m_model.LimitText(false)));
    m_interval->SetValue(wxString::FromUTF8(m_model.IntervalText()));
    m_colorMode->SetSelection(m_model.ColorMode());
    m_upperAutomatic->SetCheck(m_model.Automatic(true) ? 1 : 0);
    m_lowerAutomatic->SetCheck(m_model.Automatic(false) ? 1 : 0);
    m_upper->Enable(m_model.LimitEnabled(true));
    m_lower->Enable(m_model.LimitEnabled(false));
    m_pitchAutomatic->SetCheck(m_model.PitchAutomatic() ? 1 : 0);
    m_pitch->SetValue(wxString::FromUTF8(m_model.PitchText()));
    // The pitch field is simply the inverse of its check box, while the limits ask LimitEnabled,
    // since the model decides when they can be edited.
    m_pitch->Enable(!m_model.PitchAutomatic());
    m_upperAutomatic->Enable(m_model.AutomaticBoxesEnabled());
    m_lowerAutomatic->Enable(m_model.AutomaticBoxesEnabled());
    for (int i = 0; i < 3; ++i)
        m_swatches[i]->SetColorRef(m_model.Color(static_cast<ToneSettingModel::Swatch>(i)));
    m_numberDisplay->SetCheck(m_model.NumberDisplay() ? 1 : 0);
    m_numberDisplay->Enable(m_model.NumberDisplayEnabled());
    UpdatePreview();
    m_showing = false;
}

// Rebuilds the palette for the model's tone count and copies its cell colours to the bar, so both
// show the same ramp. When CreateButtons returns false, the bar keeps its previous colours and is
// only repainted.
void CToneSetting::UpdatePreview() {
    // the palette lays itself out inside its rectangle and shrinks to the grid
    m_palette->SetSize(m_paletteRect);
    if (m_palette->CreateButtons(m_model.PreviewCount())) {
        // Mode 0 is the first list entry, the grey one, so the argument is true for the grey ramp
        // and false for the colour ramp.
        m_palette->FillFromRamp(m_model.ColorMode() == 0);
        const auto colors = m_palette->Model().CellColors();
        // Bounded by the bar's own array, since the loop below writes into it by index.
        m_bar->m_colorCount = static_cast<int>(std::min<std::size_t>(colors.size(), m_bar->m_colors.size()));
        for (int i = 0; i < m_bar->m_colorCount; ++i)
            m_bar->m_colors[static_cast<std::size_t>(i)] = colors[static_cast<std::size_t>(i)];
    }
    m_bar->Refresh();
}

void CToneSetting::OnTonesText(wxCommandEvent&) {
    if (m_showing) return;
    const std::string text = m_tones->GetValue().utf8_string();
    // A refused text is replaced by the one the model holds, and the preview stays as it is.
    // ChangeValue sends no text event, unlike SetValue, and the caret goes to the end so that
    // typing can continue there.
    if (!m_model.TypeTones(text)) {
        m_showing = true;
        m_tones->ChangeValue(wxString::FromUTF8(m_model.ToneText()));
        m_tones->SetInsertionPointEnd();
        m_showing = false;
        return;
    }
    UpdatePreview();
    m_interval->SetValue(wxString::FromUTF8(m_model.IntervalText()));
}

void CToneSetting::OnTonesSelected(wxCommandEvent&) {
    if (m_showing) return;
    // A refused selection leaves the preview and interval untouched.
    if (!m_model.SelectTones(m_tones->GetSelection())) return;
    UpdatePreview();
    m_interval->SetValue(wxString::FromUTF8(m_model.IntervalText()));
}

void CToneSetting::OnColorMode(wxCommandEvent&) {
    if (m_showing) return;
    const int code = m_model.SelectColorMode(m_colorMode->GetSelection());
    // A nonzero code is a message for the user. The tone text is reread first, so the corrected
    // count is already visible when the message appears, and the focus then goes to the tone list.
    // The message is left out if no callback was supplied.
    if (code != 0) {
        m_showing = true;
        m_tones->SetValue(wxString::FromUTF8(m_model.ToneText()));
        m_showing = false;
        if (Services().showMessage) Services().showMessage(GraphPage::Tone, code);
        m_tones->SetFocus();
    }
    // Needed with or without a message, since the ramp depends on the mode as well as on the
    // count.
    UpdatePreview();
}

// Bound without an id, so it sees every check box event that reaches the page; unknown ids are
// skipped for other handlers.
void CToneSetting::OnCheck(wxCommandEvent& event) {
    if (m_showing) return;
    switch (event.GetId()) {
    case kIdUpperAutomatic:
    case kIdLowerAutomatic: {
        const bool upper = event.GetId() == kIdUpperAutomatic;
        // The model must change first, because the enabled state, the limit's text and the
        // interval read below all depend on the new setting.
        m_model.SetAutomatic(upper, (upper ? m_upperAutomatic : m_lowerAutomatic)->IsChecked());
        ZyEditBox* box = upper ? m_upper : m_lower;
        box->Enable(m_model.LimitEnabled(upper));
        box->SetValue(wxString::FromUTF8(m_model.LimitText(upper)));
        m_interval->SetValue(wxString::FromUTF8(m_model.IntervalText()));
        break;
    }
    case kIdPitchAutomatic:
        m_model.SetPitchAutomatic(m_pitchAutomatic->IsChecked());
        m_pitch->SetValue(wxString::FromUTF8(m_model.PitchText()));
        m_pitch->Enable(!m_model.PitchAutomatic());
        break;
    case kIdNumberDisplay:
        m_model.SetNumberDisplay(m_numberDisplay->IsChecked());
        break;
    default:
        event.Skip();
    }
}

void CToneSetting::OnLimitText(wxCommandEvent& event) {
    if (m_showing) return;
    switch (event.GetId()) {
    case kIdUpper:
        m_model.TypeLimit(true, m_upper->GetValue().utf8_string());
        break;
    case kIdLower:
        m_model.TypeLimit(false, m_lower->GetValue().utf8_string());
        break;
    // Only three ids are bound to this handler, so what remains is the pitch.
    default:
        m_model.TypePitch(m_pitch->GetValue().utf8_string());
        break;
    }
}

void CToneSetting::OnSwatch(wxCommandEvent& event) {
    // Turns the id into the index used for m_swatches and the model's Swatch: 0 for over range, 1
    // for under range, 2 for error. The order must match swatchIds in the constructor.
    const int index = event.GetId() == kIdOverColor ? 0 : event.GetId() == kIdUnderColor ? 1 : 2;
    const auto swatch = static_cast<ToneSettingModel::Swatch>(index);
    if (const auto color = ChooseColor(m_model.Color(swatch))) {
        m_model.SetColor(swatch, *color);
        m_swatches[static_cast<std::size_t>(index)]->SetColorRef(*color);
    }
}

int CToneSetting::Validate(int& field) {
    // the model holds every input already; only the typed limits may still wait for their focus loss
    return m_model.Validate(field);
}

// Lets the model deal with the rejected field first, then leads the user to its control. The tone
// count is rewritten together with its preview and interval, because the model may have replaced
// it. Limits and pitch are only selected and focused, so the text in the field stays for the user
// to correct.
void CToneSetting::FixUp(int field, int code) {
    m_model.FixUp(field, code);
    switch (field) {
    case ToneSettingModel::FieldTones:
        m_showing = true;
        m_tones->SetValue(wxString::FromUTF8(m_model.ToneText()));
        m_showing = false;
        UpdatePreview();
        m_interval->SetValue(wxString::FromUTF8(m_model.IntervalText()));
        m_tones->SetFocus();
        break;
    case ToneSettingModel::FieldUpper:
        SelectAndFocus(m_upper);
        break;
    case ToneSettingModel::FieldLower:
        SelectAndFocus(m_lower);
        break;
    case ToneSettingModel::FieldPitch:
        SelectAndFocus(m_pitch);
        break;
    default:
        break;
    }
}

int CToneSetting::Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) {
    // Nothing is read from the controls here: the handlers have already passed each input on, so
    // the model alone fills the record.
    return m_model.Collect(record, holder);
}

} // namespace zy
