/*
 * Shows a modal dialog for two whole-number counts and a percentage, and hands back an edited
 * record only when all three pass. The constructor creates the controls, puts their final texts in
 * and then lays them out, because the layout measures those texts. The two transfer methods carry
 * values between the record and the boxes. A rejected entry goes through Refuse, which warns and
 * sends the user back to the box concerned, while the stored record keeps its former values.
 */
#include "app/spot/window/EvaluationRangeCondition.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TextResolution.h"
#include "app/controls/TextSource.h"
#include "app/controls/UserDecimal.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/DpiScale.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {

constexpr int kEnterNumber = res::IDS_ENTER_NUMBER;
constexpr int kEnterNumberRange = res::IDS_ENTER_NUMBER_RANGE;
constexpr int kCountBoxWidth = 48;
constexpr int kPercentBoxWidth = 72;
constexpr int kBoxHeight = 24;

// Gives an empty optional when the box holds no readable number, so that Take can tell this case
// from a typed 0.
std::optional<double> Number(const ZyEditBox* box) {
    double value = 0.0;
    if (!box->GetNumber(value)) return std::nullopt;
    return value;
}

// The width a desktop's title bar needs to show the dialog's title whole: the title in a bold face of
// the dialog's font beside the window's icon and its three buttons.
int TitleBarWidth(const wxDialog& dialog) {
    // The bold face is set on a copy, so the dialog's own font stays as it is for the controls.
    wxFont bold = dialog.GetFont();
    bold.MakeBold();
    int width = 0, height = 0;
    dialog.GetTextExtent(dialog.GetTitle(), &width, &height, nullptr, nullptr, &bold);
    // The icon and each of the three buttons count as the text height plus 8 pixels, with 16 to
    // spare: a title 150 wide and 16 high needs 150 + 4 * 24 + 16 = 262.
    return width + 4 * (height + 8) + 16;
}

} // namespace

EvaluationRangeCondition::EvaluationRangeCondition(wxWindow* parent, const TextSource* texts,
                                                   UserMessages& messages,
                                                   const RangeExtractionConditionRecord& record)
    : ZyDialog(parent, kIdDialog, TextPlaceholder<res::IDS_RANGE_CONDITION_TITLE>, wxSize(300, 200), texts),
      m_record(record), m_messages(messages) {
    m_countGroup = new CZyGroupBox(this, kIdCountGroup, TextPlaceholder<res::IDS_CORRECTION_COUNT>);
    // the horizontal count's box comes first: the label names columns first
    m_countLabel = new wxStaticText(this, kIdCountLabel, TextPlaceholder<res::IDS_RANGE_COUNT_COLUMN_ROW>);
    m_countX = new ZyEditBox(this, kIdCountX, wxDefaultPosition, wxSize(kCountBoxWidth, kBoxHeight));
    m_times = new wxStaticText(this, kIdTimes, TextPlaceholder<res::IDS_CORRECTION_TIMES>);
    m_countY = new ZyEditBox(this, kIdCountY, wxDefaultPosition, wxSize(kCountBoxWidth, kBoxHeight));
    m_extractGroup = new CZyGroupBox(this, kIdExtractGroup, TextPlaceholder<res::IDS_CORRECTION_THRESHOLD>);
    m_percent = new ZyEditBox(this, kIdPercent, wxDefaultPosition, wxSize(kPercentBoxWidth, kBoxHeight));
    m_percentSign = new wxStaticText(this, kIdPercentSign, TextPlaceholder<res::IDS_PERCENT_SIGN>);
    // Counts: digits only. Percent: digits and one decimal place, no sign.
    for (ZyEditBox* count : {m_countX, m_countY}) {
        count->SetMode(2);
        count->SetDecimalAllowed(false);
        count->SetSignAllowed(false);
        count->BuildFilter();
        count->SetRightAligned(true);
    }
    m_percent->SetMode(3);
    m_percent->SetDecimalAllowed(true);
    m_percent->SetSignAllowed(false);
    m_percent->SetDecimals(1);
    m_percent->SetSeparator(UserDecimal::Separator());
    m_percent->BuildFilter();
    m_percent->SetRightAligned(true);
    m_ok =
        new CZyBTButton(this, kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>, wxDefaultPosition, wxSize(100, 24));
    m_ok->LoadImages(0, 3271, 3272, 3273, 3274);
    m_cancel = new CZyBTButton(this, kIdCancel, TextPlaceholder<res::IDS_CANCEL>, wxDefaultPosition,
                               wxSize(100, 24));
    m_cancel->LoadImages(0, 3271, 3272, 3273, 3274);
    // The labels must hold their final wording from here on: the percent sign is read back and
    // rewritten next, and LayoutControls measures each label's best size.
    ApplyTexts();
    // The tables write a lone percent sign as "%%", as in every text without conversions.
    wxString sign = m_percentSign->GetLabel();
    sign.Replace("%%", "%");
    m_percentSign->SetLabel(sign);
    LayoutControls();
    Centre();
}

// Maps a control id to its edit box; an id that belongs to none of the three gives nullptr, which
// the caller has to expect.
ZyEditBox* EvaluationRangeCondition::Box(int id) const {
    if (id == kIdCountX) return m_countX;
    if (id == kIdCountY) return m_countY;
    return id == kIdPercent ? m_percent : nullptr;
}

// Places the rows from the top down and each row from left to right. A group box is sized after
// its contents are known, and the second group starts from the first one's finished rectangle, so
// the order of the steps matters.
void EvaluationRangeCondition::LayoutControls() {
    const auto best = [](wxWindow* w) { return w->GetBestSize(); };
    // The boxes' sizes follow the text resolution: a larger font in the 96-dpi boxes fills them.
    const int dpi = TextDpi(this);
    const int boxHeight = ScaleByDpi(kBoxHeight, dpi);
    const int countWidth = ScaleByDpi(kCountBoxWidth, dpi);
    const int percentWidth = ScaleByDpi(kPercentBoxWidth, dpi);
    const wxRect caption = m_countGroup->GetCaptionRect();
    // The count row, 16 pixels in and 8 below the caption band.
    int x = 8 + 16;
    // The caption rectangle is relative to the group, which itself starts at 8, and GetBottom
    // names the last pixel inside, hence the + 1. A caption ending at 19 puts the row at 8 + 19 +
    // 1 + 8 = 36.
    const int rowTop = 8 + caption.GetBottom() + 1 + 8;
    // Labels are centred on the box height: a label 16 high beside a box 24 high starts 4 pixels
    // below the row's top.
    const auto centred = [&](wxWindow* w) { return rowTop + (boxHeight - best(w).y) / 2; };
    m_countLabel->SetSize(x, centred(m_countLabel), best(m_countLabel).x, -1);
    x += best(m_countLabel).x + 8;
    m_countX->SetSize(x, rowTop, countWidth, boxHeight);
    x += countWidth + 6;
    m_times->SetSize(x, centred(m_times), best(m_times).x, -1);
    x += best(m_times).x + 6;
    m_countY->SetSize(x, rowTop, countWidth, boxHeight);
    x += countWidth;
    // room for OK and Cancel, and for the whole title in the desktop's title bar
    const int groupWidth = std::max({x - 8 + 3 + 16, 224, TitleBarWidth(*this) - 16});
    // Ends 10 pixels below the boxes: with the row at 36 and boxes 24 high the height is 36 + 24 -
    // 8 + 10 = 62.
    m_countGroup->SetSize(8, 8, groupWidth, rowTop + boxHeight - 8 + 2 + 8);

    const int extractTop = m_countGroup->GetRect().GetBottom() + 1 + 16;
    const int percentTop = extractTop + m_extractGroup->GetCaptionRect().GetBottom() + 1 + 8;
    m_percent->SetSize(8 + 16, percentTop, percentWidth, boxHeight);
    m_percentSign->SetSize(8 + 16 + percentWidth + 6, percentTop + (boxHeight - best(m_percentSign).y) / 2,
                           best(m_percentSign).x, -1);
    m_extractGroup->SetSize(8, extractTop, groupWidth, percentTop + boxHeight - extractTop + 2 + 8);

    // OK and Cancel 8 pixels below, right-aligned with the groups, Cancel rightmost.
    const int buttonsTop = m_extractGroup->GetRect().GetBottom() + 1 + 8;
    // The minimum group width of 224 is just two buttons of 100 and the gap of 24. At that width
    // the right edge is 232, Cancel starts at 132 and OK at 8, in line with the groups.
    const int right = 8 + groupWidth;
    m_cancel->Move(right - 100, buttonsTop);
    m_ok->Move(right - 100 - 24 - 100, buttonsTop);
    SetClientSize(std::max(right, 224 + 8) + 8, buttonsTop + 32);
}

bool EvaluationRangeCondition::TransferDataToWindow() {
    m_countX->SetValue(wxString::Format("%d", m_record.countX));
    m_countY->SetValue(wxString::Format("%d", m_record.countY));
    m_percent->SetNumber(m_record.percent, 1);
    return true;
}

// Validates on a copy, so a refusal leaves m_record untouched. By wxWidgets' convention a false
// answer keeps the dialog open for another try.
bool EvaluationRangeCondition::TransferDataFromWindow() {
    using F = RangeExtractionConditionRecord::Field;
    RangeExtractionConditionRecord typed = m_record;
    // Take reports one refused field at a time, so the user meets one message per attempt even if
    // several boxes are wrong.
    const auto refusal = typed.Take(Number(m_countX), Number(m_countY), Number(m_percent));
    switch (refusal.field) {
    case F::None:
        m_record = typed;
        return true;
    case F::CountX:
        Refuse(m_countX, refusal.notANumber, RangeExtractionConditionRecord::kMinCount,
               RangeExtractionConditionRecord::kMaxCount);
        break;
    case F::CountY:
        Refuse(m_countY, refusal.notANumber, RangeExtractionConditionRecord::kMinCount,
               RangeExtractionConditionRecord::kMaxCount);
        break;
    case F::Percent:
        Refuse(m_percent, refusal.notANumber, RangeExtractionConditionRecord::kMinPercent,
               RangeExtractionConditionRecord::kMaxPercent);
        break;
    }
    return false;
}

void EvaluationRangeCondition::Refuse(ZyEditBox* box, bool notANumber, double min, double max) {
    std::string text;
    // With no text source, or one that lacks this text, the optional is empty and the English
    // wording below is used.
    const std::optional<std::string> format =
        Texts() ? Texts()->String(unsigned(notANumber ? kEnterNumber : kEnterNumberRange)) : std::nullopt;
    if (notANumber) {
        text = format.value_or("Please enter a number.");
    } else {
        // The library's text takes exactly two floating-point conversions (checked when it is built).
        char buffer[512];
        // %g drops trailing zeros, so limits of 1 and 10 read "between 1 and 10". A text longer
        // than the buffer is cut at 511 characters and still terminated.
        std::snprintf(buffer, sizeof buffer,
                      format.value_or("Please enter a number between %g and %g.").c_str(), min, max);
        text = buffer;
    }
    m_messages.Show(notANumber ? kEnterNumber : kEnterNumberRange, text, MessageIcon::Warning);
    // Comes after the message, so that the focus ends in the refused box once the warning has been
    // shown.
    FocusRefusedInput(box);
}

} // namespace zy
