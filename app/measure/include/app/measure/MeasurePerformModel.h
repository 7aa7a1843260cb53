#pragma once

#include "app/core/DisplayMarks.h"
#include "app/core/EvaluationCondition.h"
#include "extlibs/res/ResourceIds.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zy {

class UserMessages;
struct MeasureCondition;
struct ProjectSettings;

// The perform page without its window: the data-name pattern, the running number, the comment and
// the evaluation condition the next data carries. Edits the dialog's working records; the project
// settings change only where a referenced ".evl" file has gone or no longer reads.
class MeasurePerformModel {
public:
    enum Result { kOk = 0, kNumberInvalid = 7, kPatternInvalid = 40, kRefused = 41 };
    static constexpr int kMaxNumber = 9999;
    static constexpr int kMissingFile = res::IDS_FILE_MISSING;
    static constexpr int kUnreadableFile = res::IDS_FILE_UNREADABLE;
    static constexpr int kDataExists = res::IDS_DATA_FILE_EXISTS;
    static constexpr int kInvalidName = res::IDS_BAD_DATA_NAME_PATTERN;

    // Nothing is owned; everything outlives the model.
    MeasurePerformModel(ProjectSettings& settings, MeasureCondition& working,
                        DisplayMarks::MeasurementPageState& pageState, std::string projectFolder,
                        UserMessages& messages);

    // The number label, field and up-down control are usable only while the pattern has "$N".
    static bool NumberControlsEnabled(const std::u16string& pattern);
    // The field's text as the number: digits only, 0..9999; none when empty or otherwise.
    static std::optional<int> ParseNumber(const std::string& text);
    // The leading integer of the text, cut to 16 bits (what the working record keeps).
    static std::int16_t LeadingNumber(const std::string& text);
    // One step of the up-down control; wraps at both ends of 0..9999.
    static int StepNumber(int value, int delta);
    // The lens's last focus position (infinity): the data settings offer no image correction there.
    static bool IsInfinityFocus(int lens, int focusIndex);
    // The refusal of a whole number outside min..max, in the user's language.
    static std::string IntegerRangeText(UserMessages& messages, int min, int max);

    // Checks the page's values and, when acceptable, moves the number and the comment into the
    // working records. starting: a measurement starts now (the data file must not exist and the
    // pattern must be a file name); now: the time the pattern expands with. Messages are shown here.
    int Validate(bool starting, const std::string& numberText, const std::string& comment, std::int64_t now);

    // Reads one ".evl" file into target; unchanged target and the message shown on failure.
    bool LoadEvaluationConditionFile(EvaluationCondition& target, const std::string& path);
    // Reads the referenced file again; a reference that no longer reads is cleared in the working
    // record and in the project settings. True when the reference stands (or there is none).
    bool ReloadEvaluationCondition();
    // A newly chosen file; one that does not read leaves the previous choice. True when taken.
    bool ChooseEvaluationCondition(const std::string& path);
    // The apply check box; without a file it stays off.
    void SetApply(bool apply);
    // No evaluation condition: flag off, path empty, the page's copy reset.
    void ClearEvaluationCondition();

    bool HasEvaluationFile() const;
    bool ApplyEvaluation() const;
    std::string EvaluationFile() const;
    const EvaluationCondition& Condition() const { return m_condition; }
    bool Refreshed() const { return m_refreshed; }
    void MarkRefreshed() { m_refreshed = true; }

private:
    void ShowFileMessage(int stringId, const std::string& path);
    void ClearProjectReference();

    ProjectSettings& m_settings;
    MeasureCondition& m_working;
    DisplayMarks::MeasurementPageState& m_pageState;
    std::string m_projectFolder;
    UserMessages& m_messages;
    EvaluationCondition m_condition;
    bool m_refreshed = false;
};

} // namespace zy
