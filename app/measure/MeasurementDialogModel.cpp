/*
 * Holds the working copies behind the measurement dialog and decides how its pages are switched,
 * checked and stored. The constructor copies the project's settings, the pages edit the copies
 * through m_helper, and Commit writes them back. Start and Apply both collect and validate before
 * they commit, so a refused page leaves the project settings untouched by the commit. Open and
 * Save exchange the working condition with a file.
 */
#include "app/measure/MeasurementDialogModel.h"

#include "app/core/LensFocusTable.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "app/core/SettingManager.h"
#include "app/measure/ConditionFile.h"
#include "app/measure/MeasurePage.h"

#include <algorithm>

namespace zy {

MeasurementDialogModel::MeasurementDialogModel(ProjectSettings& settings, int mode,
                                               std::function<int(InstrumentCondition*)> getCondition,
                                               InstrumentCondition* kept)
    : m_settings(settings) {
    CopyMeasureCondition(&settings.measureCondition, &m_condition);
    // kept is written only after a successful read, so a failure leaves the caller's earlier
    // condition in place.
    if (getCondition && getCondition(&m_instrument) == 1 && kept) *kept = m_instrument;
    m_dataSettings = settings.display.dataSettings;
    m_pageState = settings.display.measurementPage;
    // A mode other than 0 names the page to open; 0 means the page used last.
    m_initialPage = mode != 0 ? mode : m_pageState.page;
    m_shutterPosition = m_pageState.dialogWord4;
    // m_helper points at members of this very object, so it must stay at its address while pages
    // use the helper.
    m_helper.workingCondition = &m_instrument;
    m_helper.workingMeasure = &m_condition;
    m_helper.shutterPosition = &m_shutterPosition;
    m_helper.shutterCount = &m_shutterCount;
    m_helper.lastResult = &m_lastResult;
}

int MeasurementDialogModel::ValidatePage(Page index, bool flag) {
    // A page that is not there counts as valid.
    return m_pages[index] ? m_pages[index]->Validate(flag) : 0;
}

void MeasurementDialogModel::Collect() {
    m_pageState.dialogWord4 = static_cast<std::int16_t>(m_shutterPosition);
    m_pageState.recordOption = m_condition.rotation;
    // the finder page adds its line, rectangle and grid flag
    if (m_pages[Finder]) m_pages[Finder]->Collect();
}

// Leaving the condition page needs its consent. If it refuses, the caller is told to return there,
// and m_switchBack makes the following call skip the refresh once.
MeasurementDialogModel::PageSwitch MeasurementDialogModel::SwitchPage(int current, int previous) {
    PageSwitch step;
    if (previous == Condition) {
        if (ValidatePage(Condition, true) != 0) {
            // back to the condition page without reloading it, so that its message is the only one
            m_switchBack = true;
            step.backToCondition = true;
            return step;
        }
        step.hide = Condition;
    } else if (previous >= 0 && previous < PageCount) {
        // A previous index outside the pages, such as -1, hides nothing.
        step.hide = previous;
    }
    if (m_switchBack)
        m_switchBack = false;
    else
        step.refresh = true;
    step.show = current;
    return step;
}

bool MeasurementDialogModel::ForwardsKeyToPage(Key key, bool focusOnButtonOrEdit) {
    switch (key) {
    case Key::Shift:
    case Key::Control:
        return true;
    case Key::Space:
        // On a button or in an edit field the space key has its usual effect and must stay there.
        return !focusOnButtonOrEdit;
    case Key::Other:
        break;
    }
    return false;
}

std::array<int, 2> MeasurementDialogModel::InitialPageSize(const std::optional<ScreenRect>& stored,
                                                           const ScreenRect& desktop,
                                                           const ScreenRect& workArea,
                                                           std::array<int, 2> chrome) {
    int width = workArea.Width() - chrome[0];
    int height = workArea.Height() - chrome[1];
    if (stored) {
        ScreenRect r = *stored;
        // onto the desktop, keeping the size
        if (r.left < 0) {
            // A rectangle from -100 to 700 becomes 0 to 800, still 800 wide.
            r.right -= r.left;
            r.left = 0;
        }
        if (r.top < 0) {
            r.bottom -= r.top;
            r.top = 0;
        }
        if (r.bottom > desktop.bottom) {
            // On a desktop 1080 high, 500 to 1200 becomes 380 to 1080. A rectangle taller than the
            // desktop is cut at 0 and loses height.
            r.top = std::max(0, r.top - (r.bottom - desktop.bottom));
            r.bottom = desktop.bottom;
        }
        if (r.right > desktop.right) {
            r.left = std::max(0, r.left - (r.right - desktop.right));
            r.right = desktop.right;
        }
        // What the work area gives up at the right edge is taken off the stored width too, and the
        // work area stays the upper limit.
        width = std::min(width, r.Width() - (desktop.right - workArea.right));
        height = std::min(height, r.Height() - (desktop.bottom - workArea.bottom));
    }
    return {std::max(width, 0), std::max(height, 0)};
}

void MeasurementDialogModel::Commit(int currentPage) {
    // the working instrument condition follows the working measurement condition
    FillInstrumentCondition(m_condition, m_instrument);
    m_initialPage = currentPage;
    // Set before m_pageState is copied to the settings below, or the old page would be stored.
    m_pageState.page = static_cast<std::int16_t>(currentPage);
    CopyMeasureCondition(&m_condition, &m_settings.measureCondition);
    // data taken without an evaluation condition leave the project's own one at its defaults
    if (m_condition.conditionWord != 1) ResetEvaluationCondition(m_settings.evaluationCondition);
    m_settings.display.dataSettings = m_dataSettings;
    m_settings.display.measurementPage = m_pageState;
    MarkSettingsModified(&m_settings);
}

// Both pages are validated even if the first refuses, so each can show its message; the perform
// page's result then takes precedence. Nothing is committed unless both return 0.
MeasurementDialogModel::StartResult MeasurementDialogModel::Start(int currentPage) {
    const int perform = ValidatePage(Perform, true);
    Collect();
    const int condition = ValidatePage(Condition, true);
    if (perform != 0)
        return currentPage == Perform ? StartResult::FocusNumberField : StartResult::ShowPerformPage;
    if (condition != 0) return StartResult::StayOpen;
    Commit(currentPage);
    return StartResult::Started;
}

bool MeasurementDialogModel::Apply(int currentPage) {
    Collect();
    // Unlike in Start, a refusal by the condition page ends the check and the perform page is not
    // asked.
    if (ValidatePage(Condition, false) != 0 || ValidatePage(Perform, false) != 0) return false;
    Commit(currentPage);
    return true;
}

// Returns the first code that is not 0, and brings the working copies up to date without
// committing them.
int MeasurementDialogModel::PrepareFileCommand() {
    Collect();
    if (int r = ValidatePage(Condition, true); r != 0) return r;
    return ValidatePage(Perform, false);
}

int MeasurementDialogModel::Open(const std::string& path, int frontPage, FileRefusal* why) {
    MeasureCondition read;
    // Loading into a separate object keeps the working condition intact when the file is refused.
    if (int r = ConditionFile::Load(path, read, why); r != ConditionFile::kOk) return r;
    // the lens on the instrument stays; the file's focus position is fitted to it
    const std::int16_t lens = m_condition.lens;
    CopyMeasureCondition(&read, &m_condition);
    m_condition.lens = lens;
    int focus = m_condition.focusIndex;
    // The focus index was saved for the file's lens and may not exist on this one, so it is
    // clamped after the lens is put back.
    LensFocusTable::ClampFocusDistanceIndex(lens, focus);
    m_condition.focusIndex = static_cast<std::int16_t>(focus);
    for (MeasurePage* page : m_pages)
        if (page) page->ReloadFiles();
    // Each page's reload restarts the finder for its own live view; the one the user sees goes last.
    for (int i = 0; i < PageCount; ++i)
        if (i != frontPage && m_pages[i]) m_pages[i]->Refresh();
    if (frontPage >= 0 && frontPage < PageCount && m_pages[frontPage]) m_pages[frontPage]->Refresh();
    return 0;
}

int MeasurementDialogModel::Save(const std::string& path, std::string& errorText, std::error_code* error) {
    return ConditionFile::Save(path, m_condition, errorText, error);
}

} // namespace zy
