#include "SettingsPrinters.h"

#include "DumpText.h"
#include "RecordPrinters.h"
#include "app/core/DisplayMarksLayout.h"
#include "app/core/EvaluationCondition.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/core/ProjectSettings.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace {

// 8-bit texts are shown decoded the way the program decodes the older platform's 8-bit strings.
void Field8(DumpText& t, const std::string& name, const std::string& bytes) {
    t.Field(name, zy::ArchiveTextCodec::DecodeLegacy(
                      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
}

void Print(DumpText& t, const std::string& name, std::int16_t value) {
    t.Field(name, value);
}
void Print(DumpText& t, const std::string& name, std::int32_t value) {
    t.Field(name, value);
}
void Print(DumpText& t, const std::string& name, float value) {
    t.Field(name, static_cast<double>(value));
}
void Print(DumpText& t, const std::string& name, const std::u16string& text) {
    t.Field(name, text);
}
void Print(DumpText& t, const std::string& name, const std::string& bytes) {
    Field8(t, name, bytes);
}

// Prints every field of the display block, the gated ones included, under the layout's labels.
class DisplayPrinter {
public:
    explicit DisplayPrinter(DumpText& t, std::string prefix = {}) : m_t(t), m_prefix(std::move(prefix)) {}

    template <typename O, typename M>
    void Field(O& owner, M member, std::string_view label, std::int32_t = 0) {
        Print(m_t, m_prefix + std::string(label), owner.*member);
    }

    template <typename O, typename M>
    void Array(O& owner, M member, std::string_view label, int first, std::int32_t = 0) {
        const auto& elements = owner.*member;
        for (std::size_t i = 0; i < elements.size(); ++i)
            Print(m_t, Numbered(label, first + static_cast<int>(i)), elements[i]);
    }

    template <typename O, typename C, typename L>
    void Words(O& owner, C count, L list, std::string_view label) {
        m_t.Field(m_prefix + std::string(label) + " count", owner.*count);
        const auto& elements = owner.*list;
        for (std::size_t i = 0; i < elements.size(); ++i)
            Print(m_t, Numbered(label, static_cast<int>(i)), elements[i]);
    }

    template <typename O, typename C, typename L, typename Walk>
    void Records(O& owner, C count, L list, std::string_view countLabel, std::string_view elementLabel,
                 Walk walk) {
        m_t.Field(m_prefix + std::string(countLabel), owner.*count);
        const auto& elements = owner.*list;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            DisplayPrinter element(m_t, Numbered(elementLabel, static_cast<int>(i)) + " ");
            walk(element, elements[i]);
        }
    }

    template <typename Walk> void Section(std::string_view label, Walk walk) {
        m_t.Section(label);
        DumpText nested = m_t.Nested();
        DisplayPrinter inner(nested);
        walk(inner);
    }

private:
    std::string Numbered(std::string_view label, int number) const {
        return m_prefix + std::string(label) + " " + std::to_string(number);
    }

    DumpText& m_t;
    std::string m_prefix;
};

} // namespace

void PrintEvaluationCondition(const zy::EvaluationCondition& c, DumpText& t) {
    const zy::EvalRangeDef& r = c.rangeDef;
    t.Field("version", c.formatVersion);
    t.Field("range count", r.rangeCount);
    t.Field("range axis count 1", r.countY);
    t.Field("range axis count 2", r.countX);
    t.Field("automatic extraction", r.rangeMode);
    t.Field("extraction percentage", static_cast<double>(r.extractPercent));
    t.Field("extraction left", r.autoArea.left);
    t.Field("extraction top", r.autoArea.top);
    t.Field("extraction right", r.autoArea.right);
    t.Field("extraction bottom", r.autoArea.bottom);
    for (std::size_t i = 0; i < r.ranges.size(); ++i) {
        const std::string n = "range " + std::to_string(i);
        t.Field(n + " left", r.ranges[i].left);
        t.Field(n + " top", r.ranges[i].top);
        t.Field(n + " right", r.ranges[i].right);
        t.Field(n + " bottom", r.ranges[i].bottom);
    }
    const zy::SpotLayoutDef& s = c.spotLayout;
    t.Field("grid switch", s.layoutKind);
    t.Field("grid rows", s.rows);
    t.Field("grid columns", s.columns);
    t.Field("circle switch", s.gridShape);
    t.Field("circle size", s.diameter);
    t.Field("rectangle height", s.rectHeight);
    t.Field("rectangle width", s.rectWidth);
    t.Field("margin mode", s.marginsAsDivisors);
    t.Field("centring switch", s.marginsToCentres);
    t.Field("margin left", static_cast<double>(s.marginLeft));
    t.Field("margin top", static_cast<double>(s.marginTop));
    t.Field("margin right", static_cast<double>(s.marginRight));
    t.Field("margin bottom", static_cast<double>(s.marginBottom));
    t.Field("explicit spot count", s.spotCount);
    for (std::size_t i = 0; i < s.spots.size(); ++i) {
        t.Section("spot " + std::to_string(i));
        DumpText inner = t.Nested();
        inner.Field("shape", s.spots[i].shape);
        inner.Field("spot word", s.spots[i].spotFlag);
        inner.Field("vertex count", s.spots[i].vertexCount);
        for (std::size_t k = 0; k < s.spots[i].vertices.size(); ++k) {
            inner.Field("vertex " + std::to_string(k) + " x", static_cast<double>(s.spots[i].vertices[k].x));
            inner.Field("vertex " + std::to_string(k) + " y", static_cast<double>(s.spots[i].vertices[k].y));
        }
    }
    for (std::size_t r = 0; r < c.advancedSettings.size(); ++r) {
        const auto& list = c.advancedSettings[r].spots;
        t.Section("settings of range " + std::to_string(r) + " (" + std::to_string(list.size()) + " spots)");
        DumpText inner = t.Nested();
        for (std::size_t k = 0; k < list.size(); ++k) {
            inner.Section("spot " + std::to_string(k));
            DumpText spot = inner.Nested();
            spot.Field("invalid-pixel switch", list[k].invalidPixelOn);
            spot.Field("channel", list[k].invalidPixelPlane);
            spot.Field("threshold percentage", static_cast<double>(list[k].thresholdPercent));
            spot.Field("user-calibration switch", list[k].userCalibrationOn);
            spot.Section("user calibration");
            DumpText calibration = spot.Nested();
            PrintUserCalibData(list[k].userCalib, calibration);
        }
    }
}

void PrintMuraSettings(const zy::MuraSettingsRecord& r, DumpText& t) {
    t.Field("LEdgeThreshold", r.LEdgeThreshold);
    t.Field("CEdgeThreshold", r.CEdgeThreshold);
    t.Field("LBrightThreshold", r.LBrightThreshold);
    t.Field("LDarkThreshold", r.LDarkThreshold);
    t.Field("CDisparityThreshold", r.CDisparityThreshold);
    t.Field("TrimLeft", r.TrimLeft);
    t.Field("TrimTop", r.TrimTop);
    t.Field("TrimRight", r.TrimRight);
    t.Field("TrimBottom", r.TrimBottom);
    t.Field("OperationWidth", r.OperationWidth);
    t.Field("OperationHeight", r.OperationHeight);
    t.Field("OperationDistance", r.OperationDistance);
    t.Field("OperationMedianFilter", r.OperationMedianFilter);
    t.Field("UseCommonValue", r.UseCommonValue);
    t.Field("ReferenceX", r.ReferenceX);
    t.Field("ReferenceY", r.ReferenceY);
    t.Field("ReferenceZ", r.ReferenceZ);
    t.Field("GmevLEdgeArea", r.GmevLEdgeArea);
    t.Field("GmevLUnevenArea", r.GmevLUnevenArea);
    t.Field("GmevLDiffMax", r.GmevLDiffMax);
    t.Field("GmevCEdgeArea", r.GmevCEdgeArea);
    t.Field("GmevCUnevenArea", r.GmevCUnevenArea);
    t.Field("GmevCMax", r.GmevCMax);
    t.Field("LevLEdgeArea", r.LevLEdgeArea);
    t.Field("LevLUnevenArea", r.LevLUnevenArea);
    t.Field("LevLDiffMax", r.LevLDiffMax);
    t.Field("CevCEdgeArea", r.CevCEdgeArea);
    t.Field("CevCUnevenArea", r.CevCUnevenArea);
    t.Field("CevCMax", r.CevCMax);
}

void PrintDisplayMarks(const zy::DisplayMarks& m, DumpText& t) {
    DisplayPrinter printer(t);
    zy::VisitDisplayMarks(printer, m);
}

void PrintProjectSettings(const zy::ProjectSettings& s, DumpText& t) {
    t.Field("body version", s.bodyVersion);
    const auto nested = [&](const char* name, auto print) {
        t.Section(name);
        DumpText inner = t.Nested();
        print(inner);
    };
    nested("measurement condition", [&](DumpText& d) { PrintMeasureCondition(s.measureCondition, d); });
    nested("evaluation condition", [&](DumpText& d) { PrintEvaluationCondition(s.evaluationCondition, d); });
    nested("user calibration", [&](DumpText& d) { PrintUserCalibData(s.userCalibration, d); });
    nested("colour-gamut list", [&](DumpText& d) { PrintColorGamutSet(s.colorGamuts, d); });
    nested("display and preference block", [&](DumpText& d) { PrintDisplayMarks(s.display, d); });
}

void DumpEvaluationConditionFile(zy::Archive& ar, std::ostream& out) {
    zy::EvaluationCondition c;
    zy::SerializeEvaluationCondition(ar, c);
    DumpText t(out);
    PrintEvaluationCondition(c, t);
}

void DumpMuraSettingsFile(zy::Archive& ar, std::ostream& out) {
    zy::MuraSettingsRecord r;
    zy::SerializeMuraSetting(r, ar);
    DumpText t(out);
    PrintMuraSettings(r, t);
}

void DumpProjectFile(zy::Archive& ar, std::ostream& out) {
    zy::ProjectSettings s;
    zy::ReadProjectSettings(ar, &s);
    DumpText t(out);
    PrintProjectSettings(s, t);
}
