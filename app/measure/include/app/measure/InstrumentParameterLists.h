#pragma once

#include "platform/DynamicLibrary.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zy {

// One entry of a measurement-parameter choice list.
struct ParameterChoice {
    std::int32_t value = 0;
    std::string text;

    bool operator==(const ParameterChoice&) const = default;
};

// One exposure step; the instrument side keeps tables with the same rows.
struct tagExposureInfo {
    std::int32_t exposureA; // microseconds
    float factorA;
    std::int32_t gainA; // 0..2
    float gainFactorA;
    std::int32_t exposureB;
    float factorB;
    std::int32_t gainB;
    float gainFactorB;
    std::int32_t ndType; // 0..6
};

// The nine numbered choice lists of the measurement dialogs: 0 lens types, 1 focus distances of the
// current lens, 2 exposure modes, 3 synchronisation, 4 exposure steps, 5 synchronised shutter steps,
// 6 rotations, 7 user-calibration kinds, 8 smear correction. The position of an entry in list 4 or 5
// is the exposure row the instrument gets. User-interface thread only.
class InstrumentParameterLists {
public:
    // The text of a string id of the instrument resource library; nothing when it has none.
    using TextSource = std::function<std::optional<std::string>(int id)>;

    static constexpr int kListCount = 9;
    static constexpr int kLensList = 1;
    static constexpr int kExposureList = 4;
    static constexpr int kSyncList = 5;

    // Loads the instrument resource library by its bare name; without it the texts stay empty.
    InstrumentParameterLists();
    explicit InstrumentParameterLists(TextSource texts);
    InstrumentParameterLists(const InstrumentParameterLists&) = delete;
    InstrumentParameterLists& operator=(const InstrumentParameterLists&) = delete;

    // Copies list 0..8 into out, building it first where its rule says; 1. Callers pass 0..8 only.
    int GetList(int list, std::vector<ParameterChoice>& out);
    // Rebuilds list 1 for a lens type; 1, or -1600 above 4 (list 1 left empty).
    int SetLensType(int type);
    // Rebuilds list 5 for a synchronisation frequency; 1, or -1626 outside 4..2000 Hz (list 5 empty).
    int RebuildSyncList(double hertz);

    double SyncFrequency() const { return m_syncFrequency; }
    void SetSyncFrequency(double hertz) { m_syncFrequency = hertz; }
    int LensType() const { return m_lensType; }
    void SetLensTypeField(int type) { m_lensType = type; }
    int ModelVariant() const { return m_modelVariant; }
    void SetModelVariant(int variant) { m_modelVariant = variant; }
    bool HasResourceLibrary() const { return m_library.IsLoaded(); }

    // The exposure steps of a model variant (19 rows for variant 1, else 20), or the synchronised table.
    static std::vector<tagExposureInfo> FillExposureTable(int modelVariant, bool synchronised);
    // "ND 100.0%" .. "ND 1.5%" for type 0..6; -1600 for another type, text unchanged.
    static int NdText(int ndType, std::string& text);

private:
    std::string Text(int id) const;
    void BuildFixedList(int list);
    void BuildExposureList();
    int GenerateSyncEntries();
    // Gain text of a gain index: string 50071 + index, the previous text for 3 and above.
    void GainText(int gainIndex, std::string& text) const;

    platform::DynamicLibrary m_library;
    TextSource m_texts;
    double m_syncFrequency = 60.0;
    int m_lensType = 0;
    int m_modelVariant = 0;
    std::array<std::vector<ParameterChoice>, kListCount> m_lists;
    std::array<bool, kListCount> m_built{};
};

} // namespace zy
