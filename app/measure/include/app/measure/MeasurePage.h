#pragma once

namespace zy {

// What the measurement dialog asks of each of its pages (finder, condition, perform).
class MeasurePage {
public:
    virtual ~MeasurePage() = default;
    // 0 when the page's values are acceptable and are in the working records; otherwise a code,
    // after the page has told the user. The flag: the condition page reloads its calibration, the
    // perform page checks for a start.
    virtual int Validate(bool flag) = 0;
    // The page comes to the front (or the records changed under it): reload the controls.
    virtual void Refresh() = 0;
    // Writes what the page keeps outside the working records into them (the finder's view state).
    virtual void Collect() {}
    // A condition file was opened: the page reads the files that the new condition names again.
    virtual void ReloadFiles() {}
};

} // namespace zy
