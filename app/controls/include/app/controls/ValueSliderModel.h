#pragma once

#include <string>
#include <vector>

namespace zy {

// The geometry and input rules of the single-thumb value slider, without a window. The thumb runs
// between 20-pixel margins; the mouse and the keys move only the thumb, and the owner reads the
// position back from it after the end-of-interaction notification: the release of the button, or of
// the key that moved the thumb (a held key applies once, when it is let go).
class ValueSliderModel {
public:
    static constexpr int kMargin = 20;
    static constexpr int kInfinityValue = 9999;

    // One tick of the scale: place in thousandths of the track; value -1 draws a short tick without
    // a label, 9999 the infinity text; format is a printf format of the value.
    struct Label {
        int position = 0;
        double value = -1;
        std::string format = "%s";
    };

    // Geometry, taken once at the first paint: client size and thumb picture size.
    void SetGeometry(int width, int height, int thumbWidth, int thumbHeight);
    bool GeometryValid() const { return m_geometryValid; }

    // Clamps to [min, max] and places the thumb; no notification.
    void SetPos(int value);
    // The position under the thumb's centre, rounded.
    int ReadBack() const;
    // Centres the thumb on x, held within the margins, then snaps when snapping is on.
    void MoveThumbTo(int x);

    // Mouse: true from ButtonDown when the drag starts (capture the mouse); true from ButtonUp when
    // the owner is to be notified.
    bool ButtonDown(int x, int y);
    bool ButtonUp(int x, int y);
    // True when the thumb moved (repaint).
    bool MouseMove(int x);
    void MouseLeave() { m_dragging = false; }
    // Keys (wx key codes): true when handled. A key that moved the thumb leaves a notification due.
    bool Key(int keyCode);
    // A key let go (or the keyboard gone elsewhere): true when the owner is to be notified.
    bool KeyReleased();

    // The label text for a record, and the left edge of a text of that width centred on x and
    // kept inside the client width.
    std::string LabelText(const Label& label) const;
    int LabelLeft(int x, int textWidth) const;
    int TickX(int position) const { return position * (m_width - 2 * kMargin) / 1000 + kMargin; }

    int m_position = 0;
    int m_min = 0;
    int m_max = 100;
    bool m_snap = false;
    int m_thumbLeft = 0;
    int m_thumbTop = 0;
    int m_thumbRight = 0;
    int m_thumbBottom = 0;
    bool m_dragging = false;
    int m_width = 0;
    int m_height = 0;
    int m_thumbWidth = 17;
    int m_thumbHeight = 38;
    std::string m_infinityText = "\u221e";
    std::vector<Label> m_labels;

private:
    void PlaceThumbAt(int position);
    void Snap();
    bool MoveByKey(int keyCode);

    bool m_geometryValid = false;
    // keys moved the thumb since the last notification
    bool m_keyMoved = false;
};

} // namespace zy
