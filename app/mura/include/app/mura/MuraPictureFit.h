#pragma once

#include <optional>

namespace zy {

struct MuraViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const MuraViewRect&) const = default;
};

// How a result picture of w x h fills the view's W x H image rectangle: the square of its longer
// side from the top-left corner is stretched over the rectangle, so the picture keeps its
// proportions and is centred across its shorter side by `offset`.
class MuraPictureFit {
public:
    MuraPictureFit(const MuraViewRect& imageRect, int pictureWidth, int pictureHeight);

    MuraViewRect Destination() const { return m_destination; }
    int SourceSide() const { return m_sourceSide; }
    int Offset() const { return m_offset; }
    // The marker square (7 pixels grown by 2) at a picture pixel; none when either coordinate is -1.
    std::optional<MuraViewRect> MarkerSquare(int x, int y) const;

private:
    MuraViewRect m_rect;
    int m_width;
    int m_height;
    int m_aspect = 0; // 0 square, 1 taller, 2 wider
    int m_offset = 0;
    int m_sourceSide = 0;
    MuraViewRect m_destination;
};

} // namespace zy
