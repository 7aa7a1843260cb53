#pragma once

#include "app/core/DataSettingsRecord.h"
#include "app/core/DisplayMarks.h"
#include "app/core/MeasureCondition.h"
#include "shared/InstrumentCondition.h"

#include <array>
#include <functional>
#include <string>

namespace zy {

class MeasurePage;
struct ProjectSettings;

// The measurement dialog without its window: working copies of the project's measurement records,
// the page protocol, and what Start, Apply, Open and Save do. The project changes only at Apply and
// Start; Cancel leaves it as the last Apply did.
class MeasurementDialogModel {
public:
    enum Page { Finder = 0, Condition = 1, Perform = 2, PageCount = 3 };
    static constexpr int kMinimumHeight = 738;

    // getCondition: the library's current condition (1 when read); kept: the instrument object's
    // kept condition, refreshed when the library answers.
    MeasurementDialogModel(ProjectSettings& settings, int mode,
                           std::function<int(InstrumentCondition*)> getCondition, InstrumentCondition* kept);

    // A page still to come answers as a page without objections.
    void SetPage(Page index, MeasurePage* page) { m_pages[index] = page; }

    // The page in front when the dialog is shown: the mode's page, else the stored last page; an
    // index the strip does not have leaves the finder page.
    int InitialPage() const {
        return m_initialPage >= 0 && m_initialPage < PageCount ? m_initialPage : Finder;
    }

    MeasureCondition& WorkingCondition() { return m_condition; }
    DisplayMarks::MeasurementPageState& WorkingPageState() { return m_pageState; }
    DataSettingsRecord& WorkingDataSettings() { return m_dataSettings; }
    const InstrumentCondition& WorkingInstrumentCondition() const { return m_instrument; }

    enum class StartResult { Started, StayOpen, ShowPerformPage, FocusNumberField };
    // currentPage: the page in front.
    StartResult Start(int currentPage);
    // True when applied (the caller disables Apply).
    bool Apply(int currentPage);
    // Open: validations first; then the file read into the working condition with the current lens
    // kept and the focus index clamped to it. 0, a page's code, or ConditionFile::kReadError.
    int Open(const std::string& path);
    int Save(const std::string& path, std::string& errorText);

    // The dialog's smallest window: the strip plus both file buttons and 24 pixels, 738 high.
    static std::array<int, 2> MinimumSize(int stripWidth, int fileButtonWidth) {
        return {stripWidth + 2 * fileButtonWidth + 24, kMinimumHeight};
    }

private:
    int ValidatePage(Page index, bool flag);
    void Collect();
    void Commit(int currentPage);

    ProjectSettings& m_settings;
    std::array<MeasurePage*, PageCount> m_pages{};
    MeasureCondition m_condition;
    DisplayMarks::MeasurementPageState m_pageState;
    DataSettingsRecord m_dataSettings;
    InstrumentCondition m_instrument{};
    int m_initialPage = 0;
};

} // namespace zy
