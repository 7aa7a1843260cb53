/*
 * Keeps the last condition the instrument accepted and the list of instruments found. A change is
 * made on a copy of m_condition, sent through the SDK, and stored only when the result is 1, so a
 * refusal leaves m_condition as it was. Changing the synchronisation also rebuilds the matching
 * parameter list, because the exposure row is an index into it. Methods that send return 1 for
 * success and otherwise an error code.
 */
#include "app/measure/InstrumentFacade.h"

#include "app/core/MeasureCondition.h"

#include <cmath>

namespace zy {

namespace {
constexpr int kInvalidArgument = -1600;
constexpr int kFrequencyOutOfRange = -1626;
constexpr int kNoCalibrationData = -1050;
// Pixel coordinates run from 0 to 979 with both ends included, so mirroring a coordinate is
// kLastPixel minus it.
constexpr std::int16_t kLastPixel = 979;
} // namespace

InstrumentFacade::InstrumentFacade(InstrumentSdk& sdk)
    : InstrumentFacade(sdk, std::make_unique<InstrumentParameterLists>()) {}

InstrumentFacade::InstrumentFacade(InstrumentSdk& sdk, std::unique_ptr<InstrumentParameterLists> lists)
    : m_sdk(sdk), m_condition(InitialCondition()), m_lists(std::move(lists)) {}

InstrumentCondition InstrumentFacade::InitialCondition() {
    InstrumentCondition c{};
    c.lens = 0;
    c.focusIndex = 0;
    c.exposureMode = 1;
    c.syncMode = 0;
    c.syncFrequency = 60.0;
    c.exposureRow = 0;
    c.accumulation = 1;
    c.areaLeft = 0;
    c.areaTop = 0;
    c.areaRight = 979;
    c.areaBottom = 979;
    c.singleFilter = 0;
    c.filterPair = 1;
    c.smearMode = 0;
    c.userCalibration = 0;
    c.rotation = 0;
    return c;
}

// Fills m_instruments completely or leaves it empty.
int InstrumentFacade::UpdateInstrumentList() {
    m_instruments.clear();
    const int updated = m_sdk.UpdateInstrumentList();
    // Absent calibration data does not end the search: the instruments are still listed, and the
    // code is returned at the end so that the caller can tell.
    if (updated < 1 && updated != kNoCalibrationData) return updated;
    const int count = m_sdk.GetInstrumentCount();
    if (count < 1) return updated == kNoCalibrationData ? updated : count;
    for (int i = 0; i < count; ++i) {
        InstrumentProperty property{};
        const int result = m_sdk.GetInstrumentProperty(i, &property);
        if (result != 1) {
            // Drops the entries read so far, so that no partial list is left behind.
            m_instruments.clear();
            return result;
        }
        m_instruments.push_back(property);
    }
    return updated == kNoCalibrationData ? updated : 1;
}

const InstrumentProperty* InstrumentFacade::FindSerial(int serial) const {
    for (const InstrumentProperty& p : m_instruments)
        if (p.serialNumber == serial) return &p;
    return nullptr;
}

// An unknown serial number gives 0, as it does in GetInstrumentVersion.
int InstrumentFacade::GetModelType(int serial) const {
    const InstrumentProperty* p = FindSerial(serial);
    return p != nullptr ? p->modelVariant : 0;
}

int InstrumentFacade::GetInstrumentVersion(int serial) const {
    const InstrumentProperty* p = FindSerial(serial);
    return p != nullptr ? p->firmwareVersion : 0;
}

// Sends the condition as it stands, without turning the area; SendCondition is the path that turns
// it.
int InstrumentFacade::SendCurrentChange(const InstrumentCondition& changed) {
    const int result = m_sdk.SetInstrumentCondition(&changed);
    if (result == 1) m_condition = changed;
    return result;
}

int InstrumentFacade::SetExposureRow(std::int16_t row) {
    // The unsigned cast catches negative rows too: -1 becomes 65535.
    if (static_cast<std::uint16_t>(row) > 20) return kInvalidArgument;
    InstrumentCondition copy = m_condition;
    copy.exposureRow = row;
    return SendCurrentChange(copy);
}

// Takes the new frequency into the lists first, then fits the current row to the list that
// syncFlag selects.
int InstrumentFacade::SetSyncFrequency(std::int16_t syncFlag, double hertz) {
    if (!IsSyncFrequency(hertz)) return kFrequencyOutOfRange;
    m_lists->SetSyncFrequency(hertz);
    // Has to precede GetList, which hands out the synchronised list as last built.
    const int rebuilt = m_lists->RebuildSyncList(hertz);
    if (rebuilt != 1) return rebuilt;
    std::vector<ParameterChoice> list;
    m_lists->GetList(
        syncFlag == 1 ? InstrumentParameterLists::kSyncList : InstrumentParameterLists::kExposureList, list);
    InstrumentCondition copy = m_condition;
    copy.syncFrequency = hertz;
    copy.syncMode = syncFlag;
    // The two lists differ in length, so a row past the end moves to the last one: with 13
    // entries, row 18 becomes 12.
    if (copy.exposureRow >= static_cast<int>(list.size()))
        copy.exposureRow = static_cast<std::int16_t>(static_cast<int>(list.size()) - 1);
    return SendCurrentChange(copy);
}

// Converts the area to the turned pixel grid. For rotation 1, left 0, top 0, right 99, bottom 49
// becomes 0, 880, 49, 979; rotation 3 turns that back. Mirroring swaps the opposite edges as well,
// which keeps left no greater than right.
InstrumentCondition InstrumentFacade::TurnedArea(const InstrumentCondition& condition) {
    InstrumentCondition turned = condition;
    const int l = condition.areaLeft;
    const int t = condition.areaTop;
    const int r = condition.areaRight;
    const int b = condition.areaBottom;
    int nl = l, nt = t, nr = r, nb = b;
    switch (condition.rotation) {
    case 1:
        nl = t, nt = kLastPixel - r, nr = b, nb = kLastPixel - l;
        break;
    case 2:
        nl = kLastPixel - r, nt = kLastPixel - b, nr = kLastPixel - l, nb = kLastPixel - t;
        break;
    case 3:
        nl = kLastPixel - b, nt = l, nr = kLastPixel - t, nb = r;
        break;
    default:
        break;
    }
    // Trims an area that reaches past the pixel grid, for unturned areas too.
    if (nl < 0) nl = 0;
    if (nt < 0) nt = 0;
    if (nr > kLastPixel) nr = kLastPixel;
    if (nb > kLastPixel) nb = kLastPixel;
    turned.areaLeft = static_cast<std::int16_t>(nl);
    turned.areaTop = static_cast<std::int16_t>(nt);
    turned.areaRight = static_cast<std::int16_t>(nr);
    turned.areaBottom = static_cast<std::int16_t>(nb);
    return turned;
}

int InstrumentFacade::SendCondition(const InstrumentCondition& condition) {
    const InstrumentCondition turned = TurnedArea(condition);
    const int result = m_sdk.SetInstrumentCondition(&turned);
    // Stores the area as the caller gave it; storing the turned one would have it turned again if
    // it were sent back through here.
    if (result == 1) m_condition = condition;
    return result;
}

} // namespace zy
