#include "app/measure/MeasurementDialogModel.h"

#include "app/core/LensFocusTable.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "app/core/SettingManager.h"
#include "app/measure/ConditionFile.h"
#include "app/measure/MeasurePage.h"

namespace zy {

MeasurementDialogModel::MeasurementDialogModel(ProjectSettings& settings, int mode,
                                               std::function<int(InstrumentCondition*)> getCondition,
                                               InstrumentCondition* kept)
    : m_settings(settings) {
    CopyMeasureCondition(&settings.measureCondition, &m_condition);
    if (getCondition && getCondition(&m_instrument) == 1 && kept) *kept = m_instrument;
    m_dataSettings = settings.display.dataSettings;
    m_pageState = settings.display.measurementPage;
    m_initialPage = mode != 0 ? mode : m_pageState.page;
}

int MeasurementDialogModel::ValidatePage(Page index, bool flag) {
    return m_pages[index] ? m_pages[index]->Validate(flag) : 0;
}

void MeasurementDialogModel::Collect() {
    if (m_pages[Finder]) m_pages[Finder]->Collect();
}

void MeasurementDialogModel::Commit(int currentPage) {
    // the working instrument condition follows the working measurement condition
    FillInstrumentCondition(m_condition, m_instrument);
    m_initialPage = currentPage;
    m_pageState.page = static_cast<std::int16_t>(currentPage);
    CopyMeasureCondition(&m_condition, &m_settings.measureCondition);
    m_settings.display.dataSettings = m_dataSettings;
    m_settings.display.measurementPage = m_pageState;
    MarkSettingsModified(&m_settings);
}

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
    if (ValidatePage(Condition, false) != 0 || ValidatePage(Perform, false) != 0) return false;
    Commit(currentPage);
    return true;
}

int MeasurementDialogModel::Open(const std::string& path) {
    Collect();
    if (int r = ValidatePage(Condition, true); r != 0) return r;
    if (int r = ValidatePage(Perform, false); r != 0) return r;
    MeasureCondition read;
    if (int r = ConditionFile::Load(path, read); r != ConditionFile::kOk) return r;
    // the lens on the instrument stays; the file's focus position is fitted to it
    const std::int16_t lens = m_condition.lens;
    CopyMeasureCondition(&read, &m_condition);
    m_condition.lens = lens;
    int focus = m_condition.focusIndex;
    LensFocusTable::ClampFocusDistanceIndex(lens, focus);
    m_condition.focusIndex = static_cast<std::int16_t>(focus);
    for (MeasurePage* page : m_pages)
        if (page) page->Refresh();
    return 0;
}

int MeasurementDialogModel::Save(const std::string& path, std::string& errorText) {
    Collect();
    if (int r = ValidatePage(Condition, true); r != 0) return r;
    if (int r = ValidatePage(Perform, false); r != 0) return r;
    return ConditionFile::Save(path, m_condition, errorText);
}

} // namespace zy
