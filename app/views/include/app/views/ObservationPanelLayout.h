#pragma once

namespace zy {

// A window rectangle in panel client pixels, right and bottom exclusive.
struct LayoutRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    static LayoutRect At(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
    void Offset(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    bool operator==(const LayoutRect&) const = default;
    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
};

// Where the observation panel's parts stand. The placeholders of the panel's template are designed
// here (the template gives only the picture frame and the panel's size); pixels at 96 dpi.
struct ObservationPanelGeometry {
    LayoutRect picture; // always square
    LayoutRect colorBar, upperBox, upperEdit, slider, lowerBox, lowerEdit;
    LayoutRect statistics, regionList, spotTabs, resultList;
    LayoutRect horizontalSection, verticalSection, diagram;
    int extraHeight = 0;         // room the template leaves below the square picture
    int colorBarFirstHeight = 0; // the splitter's lower bound is a quarter of it
};

// The observation panel's layout arithmetic: creation, the cross-section layout, the chromaticity
// diagram, the lists and the splitter between the picture and the lists.
class ObservationPanelLayout {
public:
    // The designed template at the screen's dpi, before OnInitDialog places anything.
    static ObservationPanelGeometry Template(int dpi);
    // The statistics window's heading band; its inner area lies below it, inset 4 on the other sides.
    static int StatisticsBandHeight(int dpi) { return 23 * (dpi < 96 ? 96 : dpi) / 96; }
    // The room right of and below the picture that its rulers take, a long tick's length (15 pixels at
    // 96 dpi); left of and above it they take one more, the frame line's. It scales with the rulers'
    // numbers, so that the rulers scale as a whole and the numbers stay clear of ticks and frame.
    static int RulerBand(int dpi) { return 15 * (dpi < 96 ? 96 : dpi) / 96; }
    static LayoutRect StatisticsInner(const LayoutRect& statistics, int dpi);

    // The creation steps: square picture at (16, 16), colour bar, limit boxes and edits, slider,
    // statistics window with the region list, spot tabs with the result list.
    static ObservationPanelGeometry Initial(int dpi, int clientWidth, int clientHeight);
    // The two limit edits widened to `width` (their text at its resolution), never narrower than the
    // template's and never into the splitter's band before the statistics.
    static void FitLimitEdits(ObservationPanelGeometry& g, int width, int dpi);
    // View mode 1 gives the picture two thirds and the cross sections the rest; other modes a square
    // picture down to the lower limit edit. Repeated calls give the same layout.
    static void LayoutCrossSections(ObservationPanelGeometry& g, int viewMode, int dpi);
    static void LayoutChromaticityDiagram(ObservationPanelGeometry& g, int clientWidth, int clientHeight);
    static void LayoutLists(ObservationPanelGeometry& g, int clientWidth, int clientHeight, int dpi);

    // The smallest client size that shows every part whole: the parts left of the splitter where they
    // stand, the lists right of it at their first width, the diagram at its least size; {width, height}.
    static LayoutRect::Size MinimumClientSize(const ObservationPanelGeometry& g, int viewMode, int dpi);

    // The grab band: x = region-list left - 6 and - 5.
    static LayoutRect SplitterRect(const ObservationPanelGeometry& g, int clientHeight);
    struct SplitterStep {
        int dx = 0;               // applied to the parts
        bool enableAgain = false; // the drag reached a limit or left the panel
    };
    // One pointer move of a splitter drag at pointerX: moves within 20 pixels of the region list's
    // left do nothing; the colour bar keeps a quarter of its first height and the diagram 150 pixels.
    static SplitterStep MoveSplitter(ObservationPanelGeometry& g, int viewMode, int pointerX, int clientWidth,
                                     int clientHeight, int dpi);
};

} // namespace zy
