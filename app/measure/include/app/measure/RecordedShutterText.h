#pragma once

#include "app/measure/InstrumentParameterLists.h"

#include <string>

namespace zy {

// The shutter text of a stored exposure row, for showing a data file's condition. It keeps lists of
// its own, so that showing data never changes the instrument's lists or asks the instrument.
class RecordedShutterText {
public:
    RecordedShutterText() = default;
    explicit RecordedShutterText(InstrumentParameterLists::TextSource texts) : m_lists(std::move(texts)) {}

    // List kind 4 (free-running) or 5 (synchronised at `frequency`) of the instrument model the data
    // names: the text of the entry whose value is the row, else the list's first text; empty when the
    // list has no entries (a frequency out of range) or the kind is neither.
    std::string Text(int listKind, int exposureRow, double frequency, int modelVariant);

private:
    InstrumentParameterLists m_lists;
};

} // namespace zy
