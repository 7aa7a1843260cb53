/*
 * Keeps the switch, plane and threshold of an invalid-pixel setting, and checks the number in the
 * edit box before taking it over.
 */
#include "app/spot/SpotInvalidPixelModel.h"

namespace zy {

SpotInvalidPixelModel::SpotInvalidPixelModel(int on, int plane, float threshold)
    : m_on(on != 0 ? 1 : 0), m_plane(plane), m_stored(threshold), m_edited(threshold) {}

SpotInvalidPixelModel::Commit SpotInvalidPixelModel::CommitPage(bool checked, std::optional<double> box,
                                                                int plane) {
    if (!box) return Commit::NotANumber;
    if (!InRange(*box)) return Commit::OutOfRange;
    m_edited = float(*box);
    m_on = checked ? 1 : 0;
    if (!checked) return Commit::Ok;
    // By now the edited threshold and the switch have been taken over; only m_plane and m_stored
    // wait for a plane from 0 to 2.
    if (plane < 0 || plane > 2) return Commit::NoPlane;
    m_plane = plane;
    m_stored = m_edited;
    return Commit::Ok;
}

SpotInvalidPixelModel::Click SpotInvalidPixelModel::CheckClicked(bool checked, std::optional<double> box) {
    m_on = checked ? 1 : 0;
    if (checked) return Click::Keep;
    if (!box) return Click::NotANumber;
    if (!InRange(*box)) return Click::RestoreBox;
    m_edited = float(*box);
    return Click::Keep;
}

} // namespace zy
