#pragma once

#include <functional>
#include <utility>

namespace zy {

struct ViewDisplaySettings;
struct DisplaySettingsRef;

// The pages of the graph settings dialog, in the order the dialog creates them.
enum class GraphPage { Tone, ColorShift, Contour, Marks, TwoPointLines, Spot, Chromaticity };
inline constexpr int kGraphPageCount = 7;

// What the tone page's Collect returns and the view receives with operation 5.
enum RangeChangeCode : int {
    kRangeUnchanged = 0,
    kRangeBothChanged = 1,
    kRangeLowerChanged = 4,
    kRangeUpperChanged = 5,
};

// What the marks and line pages' Collect return when no data is shown to convert their entries.
inline constexpr int kListNotStored = 4;

// The protocol every page of the graph settings dialog follows. The window pages implement it
// over their plain rule classes, the rule classes implement it headless, and the dialog's flow
// (GraphSettingsFlow) drives pages only through it.
class GraphSettingsPage {
public:
    virtual ~GraphSettingsPage() = default;

    virtual GraphPage Kind() const = 0;
    // Fills every input from the record; the page keeps what it needs to see later changes.
    virtual void Fill(const ViewDisplaySettings& record) = 0;
    // 0 when the inputs are acceptable, else a code of the message table (GraphSettingsMessages)
    // with the failing input, in the page's own numbering, in field.
    virtual int Validate(int& field) = 0;
    // After the message: resets the failing input (empty: the lower bound, else the upper one) and
    // gives it the focus.
    virtual void FixUp(int field, int code) = 0;
    // Writes the inputs into the record. The tone page returns its RangeChangeCode; the marks and
    // line pages store through the holder and return their result; the others return 0.
    virtual int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) = 0;

    // The dialog's Apply switch. A page calls ReportChange whenever it finds an input's value
    // different from the record's; it never switches Apply off.
    void SetChangeReport(std::function<void()> report) { m_changeReport = std::move(report); }

protected:
    void ReportChange() const {
        if (m_changeReport) m_changeReport();
    }

private:
    std::function<void()> m_changeReport;
};

} // namespace zy
