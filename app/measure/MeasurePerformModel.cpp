/*
 * Backs the page on which a measurement is named, numbered and given an evaluation condition.
 * Validate checks the input and writes it to the page state; the evaluation methods load a
 * condition file into m_condition and keep its path and on/off word in the working measure
 * condition. A file that can no longer be read is dropped from the working condition, and on
 * reload or a failed choice from the project settings too, so that nothing keeps naming it.
 */
#include "app/measure/MeasurePerformModel.h"

#include "app/core/FileNameHelpers.h"
#include "app/core/FileSizeLimits.h"
#include "app/core/MeasureCondition.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserMessages.h"
#include "platform/BoundedFileRead.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace zy {

MeasurePerformModel::MeasurePerformModel(ProjectSettings& settings, MeasureCondition& working,
                                         DisplayMarks::MeasurementPageState& pageState,
                                         std::string projectFolder, UserMessages& messages)
    : m_settings(settings), m_working(working), m_pageState(pageState),
      m_projectFolder(std::move(projectFolder)), m_messages(messages) {}

bool MeasurePerformModel::NumberControlsEnabled(const std::u16string& pattern) {
    return pattern.find(u"$N") != std::u16string::npos;
}

// Accepts one to four digits and nothing else, so signs, blanks and empty text are refused and the
// value cannot overflow.
std::optional<int> MeasurePerformModel::ParseNumber(const std::string& text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Reads like a lenient prefix parser: blanks, a sign, then digits up to the first other character,
// so "-5abc" gives -5 and text without digits gives 0.
std::int16_t MeasurePerformModel::LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative) value = 0u - value;
    // Only the low 16 bits count: "70000" gives 4464. The unsigned sum may wrap without undefined
    // behaviour.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

int MeasurePerformModel::StepNumber(int value, int delta) {
    const int span = kMaxNumber + 1;
    // In C++ the remainder of a negative number is negative, so span is added before the second
    // remainder: 0 stepped by -1 becomes kMaxNumber, and kMaxNumber stepped by 1 becomes 0.
    return ((value + delta) % span + span) % span;
}

bool MeasurePerformModel::IsInfinityFocus(int lens, int focusIndex) {
    // the last focus position of each lens type; types 3 and 4 have only index 0, so never match
    static constexpr int kInfinity[] = {8, 5, 11, 1, 1};
    // An unknown lens type counts as being at infinity.
    if (lens < 0 || lens > 4) return true;
    return focusIndex == kInfinity[lens];
}

std::string MeasurePerformModel::IntegerRangeText(UserMessages& messages, int min, int max) {
    // the table's text takes exactly two integers (the build checks it)
    const std::optional<std::string> format = messages.Text(res::IDS_ENTER_INTEGER_RANGE);
    if (!format) return std::to_string(min) + " - " + std::to_string(max);
    char text[512];
    std::snprintf(text, sizeof text, format->c_str(), min, max);
    return text;
}

// The checks run in a fixed order and the first failure decides the code and the message. With
// starting false the data file's name is not looked at, only the number and the evaluation file.
int MeasurePerformModel::Validate(bool starting, const std::string& numberText, const std::string& comment,
                                  std::int64_t now) {
    if (!ParseNumber(numberText)) {
        m_messages.Show(res::IDS_ENTER_INTEGER_RANGE, IntegerRangeText(m_messages, 0, kMaxNumber),
                        MessageIcon::Warning);
        return kNumberInvalid;
    }
    // Stored before the later checks, as the name expansion below needs it; it therefore stays
    // changed even when one of them refuses.
    m_pageState.dataNameCounter = LeadingNumber(numberText);
    if (starting) {
        const std::string pattern = ArchiveTextCodec::ToUtf8(m_pageState.dataNamePattern);
        std::string path = m_projectFolder;
        AppendPathPart(path, pattern);
        AppendExtension(".dzy", path);
        if (ExpandFileNamePattern(path, now, m_pageState.dataNameCounter) != 0) {
            std::string text = m_messages.Text(kDataExists).value_or("");
            m_messages.Show(kDataExists, text + " - " + path, MessageIcon::Warning);
            return kRefused;
        }
        // This tests the pattern as typed, without folder, extension or expanded number.
        if (ValidateFileName(pattern) != 0) {
            m_messages.Show(kInvalidName, m_messages.Text(kInvalidName).value_or(""), MessageIcon::Error);
            return kPatternInvalid;
        }
    }
    if (m_working.conditionWord == 1) {
        // Loaded into a throwaway object merely to prove that the file still reads; m_condition is
        // reset on failure and otherwise left alone.
        EvaluationCondition check;
        if (!LoadEvaluationConditionFile(check, EvaluationFile())) {
            ClearEvaluationCondition();
            return kRefused;
        }
    }
    m_pageState.newDataName = ArchiveTextCodec::FromUtf8(comment);
    return kOk;
}

bool MeasurePerformModel::LoadEvaluationConditionFile(EvaluationCondition& target, const std::string& path) {
    std::error_code ec;
    // An error while looking the file up also ends here and is reported as a missing file.
    if (!std::filesystem::exists(path, ec)) {
        ShowFileMessage(kMissingFile, path);
        return false;
    }
    try {
        std::vector<std::byte> bytes;
        if (!platform::ReadWholeFile(path, kEvaluationFileMaxBytes, bytes, ec)) {
            ShowFileMessage(kUnreadableFile, path);
            return false;
        }
        Archive ar = Archive::ForLoading(std::move(bytes));
        // Read into a local first, so a file that breaks off halfway leaves target as it was.
        // ChooseEvaluationCondition relies on this to keep the previous choice.
        EvaluationCondition read;
        SerializeEvaluationCondition(ar, read);
        target = std::move(read);
    } catch (const std::exception&) {
        ShowFileMessage(kUnreadableFile, path);
        return false;
    }
    return true;
}

bool MeasurePerformModel::ReloadEvaluationCondition() {
    // Having no file is a valid state and returns true; only a named file that fails to load
    // returns false.
    if (!HasEvaluationFile()) {
        ClearEvaluationCondition();
        return true;
    }
    if (LoadEvaluationConditionFile(m_condition, EvaluationFile())) return true;
    ClearEvaluationCondition();
    ClearProjectReference();
    return false;
}

bool MeasurePerformModel::ChooseEvaluationCondition(const std::string& path) {
    if (LoadEvaluationConditionFile(m_condition, path)) {
        m_working.conditionText = ArchiveTextCodec::FromUtf8(path);
        m_working.conditionWord = 1;
        return true;
    }
    // the previous choice stays when it still reads
    if (HasEvaluationFile() && !LoadEvaluationConditionFile(m_condition, EvaluationFile())) {
        ClearEvaluationCondition();
        ClearProjectReference();
    }
    return false;
}

void MeasurePerformModel::SetApply(bool apply) {
    // Switching off keeps the path, so the same file can be switched on again; without a path the
    // word stays 0.
    m_working.conditionWord = apply && HasEvaluationFile() ? 1 : 0;
}

void MeasurePerformModel::ClearEvaluationCondition() {
    m_working.conditionWord = 0;
    m_working.conditionText.clear();
    ResetEvaluationCondition(m_condition);
}

bool MeasurePerformModel::HasEvaluationFile() const {
    return !m_working.conditionText.empty();
}

bool MeasurePerformModel::ApplyEvaluation() const {
    return m_working.conditionWord == 1;
}

std::string MeasurePerformModel::EvaluationFile() const {
    return ArchiveTextCodec::ToUtf8(m_working.conditionText);
}

void MeasurePerformModel::ShowFileMessage(int stringId, const std::string& path) {
    m_messages.Show(stringId, m_messages.Text(stringId).value_or("") + " - " + path, MessageIcon::Error);
}

// Clears the project's stored copy, as opposed to the working one that ClearEvaluationCondition
// handles.
void MeasurePerformModel::ClearProjectReference() {
    m_settings.measureCondition.conditionWord = 0;
    m_settings.measureCondition.conditionText.clear();
    ResetEvaluationCondition(m_settings.evaluationCondition);
}

} // namespace zy
