#pragma once

#include "app/core/SpotLayoutInstance.h"
#include "shared/PixelRect.h"
#include "shared/tagSpotData_define.h"

#include <vector>

namespace zy {

// What the new-layout dialog's boxes hold, read as numbers.
struct NewLayoutInputs {
    enum Shape { Circle = 1, Rectangle = 2 };
    enum MarginMode { Pixels = 0, Fractions = 1 };

    int rows = 3;
    int columns = 3;
    int diameter = 50;
    int rectHeight = 50;
    int rectWidth = 50;
    int shape = Circle;
    int marginMode = Fractions;
    // Pixels, or fractions: the margin is the extent divided by the value.
    float marginLeft = 10.0f;
    float marginTop = 10.0f;
    float marginRight = 10.0f;
    float marginBottom = 10.0f;
    bool marginsToCentres = true;
};

// The rules of the new-layout dialog: the input check, the grid preview inside one evaluation range,
// the automatic size fit in steps of 5 pixels and the conversion of margins between pixels and
// fractions. The grid comes from the range library's layout calculation over margins the dialog has
// already turned into whole pixels.
class NewLayoutModel {
public:
    // area: the range the grid is laid out in, right and bottom exclusive.
    NewLayoutModel(int rangeCount, const PixelRect& area,
                   SpotLayoutCalculation calculation = SpotLayoutInstance::BoundLayoutCalculation());

    // Upper bound of each count for a condition with this many ranges.
    static int MaxCountForRangeCount(int rangeCount);
    int MaxCount() const { return m_maxCount; }
    const PixelRect& Area() const { return m_area; }
    int AreaWidth() const { return m_area.right - m_area.left; }
    int AreaHeight() const { return m_area.bottom - m_area.top; }

    // 0 when the inputs make a layout; else -1 rows, -2 columns, -3 diameter, -4 width, -5 height,
    // -6 horizontal margins, -7 vertical margins. Every value's own range is tested before the
    // margins are divided by, so a fraction margin of 0 gives its code.
    int CheckInput(const NewLayoutInputs& inputs) const;

    // Lays the grid out; when the calculation yields nothing the previous spots stay and the layout
    // is marked invalid. Returns whether spots were laid out.
    bool BuildPreview(const NewLayoutInputs& inputs);
    // What a box change does: a rebuild when the inputs pass the check.
    void OnInputChanged(const NewLayoutInputs& inputs);
    // Whether every preview spot's corners lie inside the area.
    bool PreviewInside() const;
    bool LayoutInvalid() const { return m_layoutInvalid; }
    // Spots relative to the area's origin.
    const std::vector<tagSpotData_define>& Spots() const { return m_spots; }
    std::vector<tagSpotData_define> TakeSpots();
    // The margins' frame shown in the preview (image pixels, right and bottom exclusive).
    const PixelRect& BlockRect() const { return m_blockRect; }

    // Shrinks the spot size in steps of 5 pixels until the preview fits: halved first, then grown
    // while it still fits; the sizes are written into inputs. Nothing when it already fits.
    void AutoFit(NewLayoutInputs& inputs);

    // extent / margin, which turns pixels into fractions and back; a zero margin stays 0.
    static float ConvertMargin(float margin, int extent);
    // Converts the four margins to the other mode.
    void ConvertMargins(NewLayoutInputs& inputs, int newMode) const;

private:
    bool IsFitting(const NewLayoutInputs& inputs) const;

    int m_maxCount;
    PixelRect m_area;
    SpotLayoutCalculation m_calculation;
    std::vector<tagSpotData_define> m_spots;
    bool m_layoutInvalid = false;
    PixelRect m_blockRect{0, 0, 0, 0};
};

} // namespace zy
