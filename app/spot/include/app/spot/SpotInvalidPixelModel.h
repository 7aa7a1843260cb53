#pragma once

#include <optional>

namespace zy {

// The rules of the invalid-pixel page: the exclusion switch, the plane (0 Y, 1 X, 2 Z) and the
// threshold in percent. The box must hold a number in 0..100 even while it is disabled, since every
// commit reads it. Switching the exclusion off keeps the plane and the threshold.
class SpotInvalidPixelModel {
public:
    static constexpr double kMinThreshold = 0.0;
    static constexpr double kMaxThreshold = 100.0;
    static constexpr int kDecimals = 2;

    enum class Commit { Ok, NotANumber, OutOfRange, NoPlane };
    enum class Click { Keep, RestoreBox, NotANumber };

    SpotInvalidPixelModel(int on, int plane, float threshold);

    // The page is left or OK pressed. box: the box's number, nullopt when it holds none; plane: the
    // selected radio button's plane, -1 for none. NotANumber and OutOfRange want the range message,
    // NoPlane fails without one.
    Commit CommitPage(bool checked, std::optional<double> box, int plane);
    // The switch was clicked: RestoreBox when the box must show the stored threshold again (switched
    // off over a number outside the range), NotANumber when the box holds no number (the message;
    // the typed text stays).
    Click CheckClicked(bool checked, std::optional<double> box);

    int PageOn() const { return m_on; }
    int PagePlane() const { return m_plane; }
    float StoredThreshold() const { return m_stored; }
    float EditedThreshold() const { return m_edited; }
    // The radio buttons and the box follow the switch.
    bool ControlsEnabled() const { return m_on != 0; }

    static bool InRange(double value) { return value >= kMinThreshold && value <= kMaxThreshold; }

private:
    int m_on;
    int m_plane;
    float m_stored;
    float m_edited;
};

} // namespace zy
