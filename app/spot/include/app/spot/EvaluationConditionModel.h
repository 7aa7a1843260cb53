#pragma once

#include "app/core/DataSettingsRecord.h"
#include "app/core/DisplayItemLists.h"
#include "app/core/EvaluationCondition.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/PixelRect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zy {

struct DataRecord;
class UserMessages;

// The evaluation-condition dialog without its window. The data's condition is edited as a working
// copy in the data's shown pixels (N, its data size), converted from and back to the pixels the
// stored condition refers to (M, the size its planes were stored at). Only OK writes anything back.
class EvaluationConditionModel {
public:
    // What the three pages share while the dialog is open.
    struct SharedViewState {
        PixelRect viewRect{0, 0, 0, 0};
        int toolCode = 0;
        std::array<double, 4> zoomPlacement{};
        // The width of the view area the rectangle and placement are measured in: the pages' views
        // differ in size (rulers, side panes), so each scales them to its own.
        int viewSide = 0;
        // Its only element is the range the pages show.
        std::vector<int> currentRangeList;
    };

    static constexpr int kFileResolution = 980;
    static constexpr int kUnreadableFileText = res::IDS_FILE_UNREADABLE;

    EvaluationConditionModel(const DisplayItemLists& projectItems, const DataRecord& data);

    int StoredSize() const { return m_storedSize; }
    int ShownSize() const { return m_shownSize; }
    // ".evl" files hold conditions of 980-pixel data only.
    bool FilesAllowed() const { return m_storedSize == kFileResolution; }

    EvaluationCondition& Working() { return m_working; }
    const EvaluationCondition& Working() const { return m_working; }
    DisplayItemLists& DisplayItems() { return m_displayItems; }
    DataSettingsRecord& DataSettings() { return m_dataSettings; }
    SharedViewState& SharedView() { return m_sharedView; }
    // The spot result page's chosen colour values and statistics.
    std::vector<std::int16_t>& ValueItems() { return m_valueItems; }
    std::vector<std::int16_t>& StatisticItems() { return m_statisticItems; }
    int& SpotsNeedEvaluation() { return m_spotsNeedEvaluation; }
    int& DisplayItemsChanged() { return m_displayItemsChanged; }

    // Called after the working condition was replaced: what the views remember of the old one
    // (their undo histories) no longer applies.
    void SetConditionReplacedHandler(std::function<void()> handler) {
        m_conditionReplaced = std::move(handler);
    }

    // Reads an ".evl" file into the working condition. A file that cannot be read or is refused by
    // the reader shows string 725, " - " and the path, and changes nothing.
    bool Load(const std::string& path, UserMessages& messages);

    enum class SaveResult { Failed, Saved, SavedWithRangeAdded };
    // Writes the working condition at the stored resolution in place of the file (atomically: a
    // failed save leaves the old file). A condition without ranges first gets the whole-image range,
    // which the current page then shows.
    SaveResult Save(const std::string& path, UserMessages& messages);

    // OK: the condition, the data settings, the chosen lists and the per-spot settings into the data
    // and the project's display items.
    void WriteBack(DataRecord& data, DisplayItemLists& projectItems);

    // A condition without ranges gets (0, 0, M - 2, M - 2) in stored pixels, converted to the shown
    // size; true when it was added.
    bool AppendWholeImageRangeIfEmpty();

    // The launcher's answer: 0 cancelled, else (spots changed ? 1 : 2) | (lists changed ? 4 : 8).
    static int LauncherResult(bool accepted, int spotsNeedEvaluation, int displayItemsChanged);

private:
    float ToShown() const { return float(m_shownSize) / float(m_storedSize); }
    float ToStored() const { return float(m_storedSize) / float(m_shownSize); }

    int m_storedSize = kFileResolution;
    int m_shownSize = kFileResolution;
    EvaluationCondition m_working;
    DisplayItemLists m_displayItems;
    DataSettingsRecord m_dataSettings;
    SharedViewState m_sharedView;
    std::vector<std::int16_t> m_valueItems;
    std::vector<std::int16_t> m_statisticItems;
    int m_spotsNeedEvaluation = 0;
    int m_displayItemsChanged = 0;
    std::function<void()> m_conditionReplaced;
};

} // namespace zy
