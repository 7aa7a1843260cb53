/*
 * Holds a working copy of an evaluation condition, scaled to the shown data size, for editing
 * apart from the data record. The constructor and Load scale into the shown size; Save and
 * WriteBack scale back to the stored size. Display items and data settings are also copies, and
 * they reach the record and the project only through WriteBack.
 */
#include "app/spot/EvaluationConditionModel.h"

#include "app/core/DataFile.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/core/EvaluationConditionScaling.h"
#include "app/core/FileSizeLimits.h"
#include "app/core/SystemError.h"
#include "app/core/UserMessages.h"
#include "platform/BoundedFileRead.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveFile.h"

#include <exception>
#include <system_error>
#include <utility>

namespace zy {

namespace {

// A size the data cannot have would make every conversion meaningless: take the full size.
int ValidSize(int size) {
    // Sizes from 1 up to kFileResolution are kept; zero, negative and larger ones are replaced.
    return size > 0 && size <= EvaluationConditionModel::kFileResolution
               ? size
               : EvaluationConditionModel::kFileResolution;
}

} // namespace

EvaluationConditionModel::EvaluationConditionModel(const DisplayItemLists& projectItems,
                                                   const DataRecord& data)
    : m_storedSize(ValidSize(data.size)), m_shownSize(ValidSize(data.dataSettings.dataSize)),
      m_displayItems(projectItems), m_dataSettings(data.dataSettings),
      m_valueItems(projectItems.chosenValues), m_statisticItems(projectItems.chosenStatistics) {
    // The target is cleared before the scaling fills it, as in the other conversions here.
    ClearEvaluationCondition(m_working);
    ScaleEvaluationCondition(m_working, data.evaluationCondition, ToShown(), m_shownSize);
}

bool EvaluationConditionModel::AppendWholeImageRangeIfEmpty() {
    if (!m_working.rangeDef.ranges.empty()) return false;
    // The range is made in stored pixels and then scaled, so it matches what a stored condition
    // would give. A stored size of 256 gives edges 0 and 254.
    const auto edge = static_cast<std::int16_t>(m_storedSize - 2);
    tagEvalRangeRect range{0, 0, edge, edge};
    ScaleEvalRangeRect(m_shownSize, &range, ToShown());
    m_working.rangeDef.ranges.push_back(range);
    MakeEvaluationConditionConsistent(m_working);
    return true;
}

bool EvaluationConditionModel::Load(const std::string& path, UserMessages& messages) {
    // Reading and scaling work on locals, so a file that fails leaves the working copy as it was.
    EvaluationCondition loaded;
    try {
        std::vector<std::byte> bytes;
        std::error_code ec;
        // Thrown so that a read error takes the same path to the user's message as a damaged file.
        if (!platform::ReadWholeFile(path, kEvaluationFileMaxBytes, bytes, ec)) throw std::system_error(ec);
        Archive ar = Archive::ForLoading(std::move(bytes));
        SerializeEvaluationCondition(ar, loaded);
    } catch (const std::exception&) {
        const std::string text = messages.Text(kUnreadableFileText).value_or(std::string());
        messages.Show(kUnreadableFileText, text + " - " + path, MessageIcon::Error);
        return false;
    }
    EvaluationCondition converted;
    ClearEvaluationCondition(converted);
    ScaleEvaluationCondition(converted, loaded, ToShown(), m_shownSize);
    MakeEvaluationConditionConsistent(converted);
    m_working = std::move(converted);
    // Set, and the callback run, after the replacement, so that a listener already sees the loaded
    // condition.
    m_spotsNeedEvaluation = 1;
    if (m_conditionReplaced) m_conditionReplaced();
    return true;
}

EvaluationConditionModel::SaveResult EvaluationConditionModel::Save(const std::string& path,
                                                                    UserMessages& messages) {
    // This changes the working copy too, and the added range stays even if writing fails. The
    // result tells the caller of it after a successful save.
    const bool added = AppendWholeImageRangeIfEmpty();
    // The serialized count has to agree with the list it describes.
    m_working.spotLayout.spotCount = static_cast<std::int16_t>(m_working.spotLayout.spots.size());
    EvaluationCondition stored;
    ClearEvaluationCondition(stored);
    ScaleEvaluationCondition(stored, m_working, ToStored(), m_storedSize);
    std::string failure;
    // Errors of the file system arrive in ec and get their own message; exceptions from scaling or
    // serializing arrive as text in failure.
    std::error_code ec;
    try {
        Archive ar = Archive::ForStoring();
        SerializeEvaluationCondition(ar, stored);
        ArchiveFile::Save(path, ar, ec);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (ec) {
        ShowFileWriteFailure(messages, path, ec);
        return SaveResult::Failed;
    }
    if (!failure.empty()) {
        messages.Show(0, failure + " - " + path, MessageIcon::Error);
        return SaveResult::Failed;
    }
    return added ? SaveResult::SavedWithRangeAdded : SaveResult::Saved;
}

void EvaluationConditionModel::WriteBack(DataRecord& data, DisplayItemLists& projectItems) {
    AppendWholeImageRangeIfEmpty();
    EvaluationCondition& target = data.evaluationCondition;
    ClearEvaluationCondition(target);
    ScaleEvaluationCondition(target, m_working, ToStored(), m_storedSize);
    data.dataSettings = m_dataSettings;
    // The chosen items were edited in lists of their own, so the lists and their counts are
    // brought together before the copy to the project.
    m_displayItems.chosenValues = m_valueItems;
    m_displayItems.chosenValueCount = static_cast<std::int16_t>(m_valueItems.size());
    m_displayItems.chosenStatistics = m_statisticItems;
    m_displayItems.chosenStatisticCount = static_cast<std::int16_t>(m_statisticItems.size());
    CopyDisplayItemLists(&projectItems, &m_displayItems);
    CopySpotAdvanceSettings(&m_working.advancedSettings, &target.advancedSettings);
}

int EvaluationConditionModel::LauncherResult(bool accepted, int spotsNeedEvaluation,
                                             int displayItemsChanged) {
    if (!accepted) return 0;
    // One bit of each pair is set: 1 or 2 for the evaluation, 4 or 8 for the display items.
    // Accepted with evaluation needed and items unchanged gives 1 + 8 = 9; 0 is left for a
    // cancelled dialog.
    return (spotsNeedEvaluation != 0 ? 1 : 2) | (displayItemsChanged != 0 ? 4 : 8);
}

} // namespace zy
