/*
 * Looks up the text of a recorded exposure row in the list built for the given model variant and,
 * for sync lists, frequency.
 */
#include "app/measure/RecordedShutterText.h"

#include <vector>

namespace zy {

std::string RecordedShutterText::Text(int listKind, int exposureRow, double frequency, int modelVariant) {
    if (listKind != InstrumentParameterLists::kExposureList &&
        listKind != InstrumentParameterLists::kSyncList)
        return {};
    m_lists.SetModelVariant(modelVariant);
    if (listKind == InstrumentParameterLists::kSyncList && m_lists.RebuildSyncList(frequency) != 1) return {};
    std::vector<ParameterChoice> entries;
    m_lists.GetList(listKind, entries);
    for (const ParameterChoice& entry : entries)
        if (entry.value == exposureRow) return entry.text;
    // A row not in the list shows the first entry.
    return entries.empty() ? std::string() : entries.front().text;
}

} // namespace zy
