/*
 * Keeps the editable state of a settings page apart from the settings record it came from. Fill
 * loads two copies, a baseline in the m_record fields and a working set, and the setters change
 * only the working set and call ReportChange when it differs from the baseline. The number boxes
 * hold text that is parsed on demand. Validate names the first bad box, FixUp replaces the text of
 * one box, and Collect writes the working set into a record without touching the baseline.
 */
#include "app/views/ColorShiftPageModel.h"

#include "app/views/PageNumberText.h"
#include "app/views/ViewDisplaySettings.h"
#include "extlibs/res/ResourceIds.h"

namespace zy {
namespace {

struct BoxRule {
    const char* format;
    double lower, upper;
    int code; // outside its range
};

// Indexed by the Box value, as m_texts is, so the rows must stay in the order reference 1,
// reference 2, ratio, limit.
constexpr std::array<BoxRule, 4> kRules{{
    {"%.4f", 0.0001, 0.9999, 14},
    {"%.4f", 0.0001, 0.9999, 15},
    {"%.2f", 1.0, 100.0, 16},
    {"%.4f", 0.0001, 1.0, 17},
}};

} // namespace

void ColorShiftPageModel::Fill(const ViewDisplaySettings& r) {
    m_recordShown = r.colorShiftShown != 0;
    m_recordSystem = r.chromaticitySystem != 0 ? 1 : 0;
    m_recordReference = r.referenceMode != 0 ? 1 : 0;
    // The baseline keeps the raw line type while the working copy below falls back to 0 when it is
    // out of range. With a stored -1 the page shows type 0, and selecting 0 still reports a change
    // because 0 differs from -1.
    m_recordLineType = r.arrowLineType;
    m_recordColorMode = r.arrowColorMode != 0 ? 1 : 0;
    m_recordFixedColor = r.arrowFixedColor;
    m_recordCircle = r.circleShown != 0;
    m_recordX = r.referenceX;
    m_recordY = r.referenceY;
    m_recordU = r.referenceU;
    m_recordV = r.referenceV;
    m_recordRatio = r.arrowRatio;
    m_recordLimit = r.shiftLimit;

    m_shown = m_recordShown;
    m_system = m_recordSystem;
    m_reference = m_recordReference;
    m_lineType = r.arrowLineType >= 0 && r.arrowLineType < kLineTypes ? r.arrowLineType : 0;
    m_colorMode = m_recordColorMode;
    m_fixedColor = m_recordFixedColor;
    m_circle = m_recordCircle;
    // the boxes open with x and y whatever the system
    m_texts = {
        page_text::Print("%.4f", r.referenceX, m_decimal), page_text::Print("%.4f", r.referenceY, m_decimal),
        page_text::Print("%.2f", r.arrowRatio, m_decimal), page_text::Print("%.4f", r.shiftLimit, m_decimal)};
}

std::array<int, 2> ColorShiftPageModel::ReferenceLabelIds() const {
    return m_system == 0 ? std::array<int, 2>{res::IDS_GRAPH_REFERENCE_X, res::IDS_GRAPH_REFERENCE_Y}
                         : std::array<int, 2>{res::IDS_GRAPH_REFERENCE_U, res::IDS_GRAPH_REFERENCE_V};
}

void ColorShiftPageModel::SetShown(bool shown) {
    m_shown = shown;
    if (shown != m_recordShown) ReportChange();
}

void ColorShiftPageModel::SelectSystem(int system) {
    m_system = system != 0 ? 1 : 0;
    if (m_system != m_recordSystem) ReportChange();
}

void ColorShiftPageModel::SelectReference(int mode) {
    m_reference = mode != 0 ? 1 : 0;
    if (m_reference != m_recordReference) ReportChange();
}

void ColorShiftPageModel::SelectLineType(int type) {
    if (type < 0 || type >= kLineTypes) return;
    m_lineType = type;
    if (type != m_recordLineType) ReportChange();
}

void ColorShiftPageModel::SelectColorMode(int mode) {
    m_colorMode = mode != 0 ? 1 : 0;
    if (m_colorMode != m_recordColorMode) ReportChange();
}

void ColorShiftPageModel::SetFixedColor(std::uint32_t color) {
    m_fixedColor = color;
    if (color != m_recordFixedColor) ReportChange();
}

void ColorShiftPageModel::SetCircleShown(bool shown) {
    m_circle = shown;
    if (shown != m_recordCircle) ReportChange();
}

std::optional<double> ColorShiftPageModel::Value(Box box) const {
    return page_text::Number(Text(box), m_decimal);
}

void ColorShiftPageModel::TypeBox(Box box, const std::string& text) {
    m_texts[static_cast<std::size_t>(box)] = text;
    // Narrowed to float before the comparison because the baseline is float: a typed 0.3 held as
    // double would never equal the stored 0.3f. Text that does not parse compares as 0.
    const float value = static_cast<float>(Value(box).value_or(0.0));
    float stored = 0.0f;
    switch (box) {
    // The first two boxes serve either coordinate pair, so the system selected at this moment
    // decides which baseline applies.
    case BoxReference1:
        stored = m_system == 0 ? m_recordX : m_recordU;
        break;
    case BoxReference2:
        stored = m_system == 0 ? m_recordY : m_recordV;
        break;
    case BoxRatio:
        stored = m_recordRatio;
        break;
    case BoxLimit:
        stored = m_recordLimit;
        break;
    }
    if (value != stored) ReportChange();
}

void ColorShiftPageModel::LeaveBox(Box box) {
    std::string& text = m_texts[static_cast<std::size_t>(box)];
    if (text.empty()) return;
    // Rewrites a parsed number in the box's own format, so 0.33333 becomes 0.3333 and later reads
    // see the rounded value. Text that does not parse stays as typed and is left for Validate to
    // report.
    if (const auto value = Value(box))
        text = page_text::Print(kRules[static_cast<std::size_t>(box)].format, *value, m_decimal);
}

// Returns 0 when the page is acceptable, otherwise the code of the first failing box, with field
// set to that box. Boxes that the current choices leave out of use are not checked: the references
// count only in mode 1 and the limit only with the circle shown. A ratio of 150 gives code 16.
// field is also written by checks that pass, so it means something only with a nonzero result.
int ColorShiftPageModel::Validate(int& field) {
    if (!m_shown) return 0;
    auto check = [&](Box box) {
        field = box;
        // a text that is not wholly a number counts as empty
        const auto value = Value(box);
        if (!value) return 10;
        const BoxRule& rule = kRules[static_cast<std::size_t>(box)];
        return *value < rule.lower || *value > rule.upper ? rule.code : 0;
    };
    if (m_reference == 1) {
        if (const int code = check(BoxReference1)) return code;
        if (const int code = check(BoxReference2)) return code;
    }
    if (const int code = check(BoxRatio)) return code;
    if (m_circle)
        if (const int code = check(BoxLimit)) return code;
    return 0;
}

void ColorShiftPageModel::FixUp(int field, int code) {
    // field is used as an index into both arrays below, so other values are turned away first.
    if (field < 0 || field > 3) return;
    const BoxRule& rule = kRules[static_cast<std::size_t>(field)];
    // Code 10, for a box without a number, puts in the lower bound; every other code puts in the
    // upper one.
    m_texts[static_cast<std::size_t>(field)] =
        page_text::Print(rule.format, code == 10 ? rule.lower : rule.upper, m_decimal);
}

int ColorShiftPageModel::Collect(ViewDisplaySettings& r, DisplaySettingsRef*) {
    r.colorShiftShown = m_shown ? 1 : 0;
    // With the graph hidden only the flag is written, so the record keeps its other values for the
    // next time it is shown.
    if (!m_shown) return 0;
    r.chromaticitySystem = static_cast<std::int16_t>(m_system);
    if (m_reference == 0) {
        r.referenceMode = 0;
    } else {
        r.referenceMode = 1;
        // one entered reference: both pairs hold it
        r.referenceX = r.referenceU = static_cast<float>(Value(BoxReference1).value_or(r.referenceX));
        r.referenceY = r.referenceV = static_cast<float>(Value(BoxReference2).value_or(r.referenceY));
    }
    r.arrowLineType = static_cast<std::int16_t>(m_lineType);
    if (m_colorMode == 0) {
        r.arrowColorMode = 0;
        // The fixed color is stored in mode 0 only; mode 1 leaves the record's earlier color in
        // place.
        r.arrowFixedColor = m_fixedColor;
    } else {
        r.arrowColorMode = 1;
    }
    // A box that does not parse leaves the record's own number unchanged.
    r.arrowRatio = static_cast<float>(Value(BoxRatio).value_or(r.arrowRatio));
    r.circleShown = m_circle ? 1 : 0;
    if (m_circle) r.shiftLimit = static_cast<float>(Value(BoxLimit).value_or(r.shiftLimit));
    return 0;
}

} // namespace zy
