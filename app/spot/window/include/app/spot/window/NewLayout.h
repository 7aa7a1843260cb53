#pragma once

#include "app/controls/DialogControlColors.h"
#include "app/controls/ZyDialog.h"
#include "app/core/EvaluationCondition.h"
#include "app/spot/NewLayoutModel.h"

#include <wx/image.h>

#include <memory>
#include <vector>

class wxStaticText;

namespace zy {

namespace views {
class DrawingLibrary;
}
class CZyBTButton;
class CZyCKBox;
class CZyGroupBox;
class CZyRDButton;
class NewLayoutImageView;
class CZyCMBox;
class UserMessages;
class ZyEditBox;

// One of the two guides beside the new-layout preview: a double-headed arrow over the range's
// horizontal (orientation 0, with "H") or vertical (orientation 1, with "V") extent. It takes no input.
class NewLayoutOffset : public wxWindow {
public:
    NewLayoutOffset(wxWindow* parent, int orientation);
    // The range in the guide's own coordinates (right and bottom exclusive).
    void SetArea(const wxRect& area);
    int Orientation() const { return m_orientation; }
    const wxRect& Area() const { return m_area; }
    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);

    int m_orientation;
    wxRect m_area;
};

// The new-layout dialog: a grid of spots inside one evaluation range (counts, circle or rectangle
// with its size, four margins in pixels or as fractions of the range, margins to the spot centres),
// checked and previewed while the user types; too large a size is shrunk in steps of 5 pixels.
// Edits a copy of the caller's inputs; after OK the caller reads Inputs() and takes the spots.
class NewLayout : public ZyDialog, public SharedControlColors {
public:
    enum : int {
        kIdDialog = 389,
        kIdRows = 376,
        kIdColumns = 377,
        kIdSize = 380,
        kIdWidth = 381,
        kIdCircle = 383,
        kIdRectangle = 384,
        kIdMarginLeft = 385,
        kIdMarginRight = 386,
        kIdMarginTop = 387,
        kIdMarginBottom = 388,
        kIdCentres = 390,
        kIdMarginMode = 391,
        kIdSizeLabel = 394,
        kIdWidthLabel = 395,
        kIdAreaText = 402,
        kIdPreview = 414,
        kIdCountGroup = 466,
        kIdShapeGroup = 470,
        kIdMarginGroup = 469,
    };
    static constexpr int kPreviewEdge = 400;

    // area: the range the grid is laid out in, right and bottom exclusive. picture: the shown data's
    // picture (imageSize pixels square).
    NewLayout(wxWindow* parent, const TextSource* texts, UserMessages& messages,
              const views::DrawingLibrary* drawing, int rangeCount, const PixelRect& area, int imageSize,
              const wxImage& picture, const NewLayoutInputs& inputs);
    ~NewLayout() override;

    const NewLayoutInputs& Inputs() const { return m_inputs; }
    const NewLayoutModel& Model() const { return m_model; }
    // After OK: the laid-out spots, relative to the area's origin.
    std::vector<tagSpotData_define> TakeSpots() { return m_model.TakeSpots(); }

    ZyEditBox* Box(int id) const;
    NewLayoutImageView* Preview() const { return m_preview; }
    NewLayoutOffset* Guide(int orientation) const { return m_guides[orientation]; }
    // What the controls hold now, read as numbers (a box without a number reads as 0).
    NewLayoutInputs ReadBoxes() const;
    // The shape radios and the margin mode, as the user would change them.
    void ChooseShape(int shape);
    void ChooseMarginMode(int mode);

    bool Validate() override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void Build(const wxImage& picture, int imageSize, const views::DrawingLibrary* drawing);
    void LayoutControls();
    void WriteCounts();
    void WriteSizes();
    void WriteMargins();
    void ShowShape();
    void SetUnitLabels();
    void OnBoxChanged();
    void RebuildPreview();
    void AutoFit();
    void Refuse(wxWindow* focus);
    bool CheckRanges(const NewLayoutInputs& in, wxWindow** focus) const;
    void OnPaint(wxPaintEvent& event);

    NewLayoutModel m_model;
    NewLayoutInputs m_inputs;
    UserMessages& m_messages;
    bool m_writing = false;
    int m_boxWidth = 64;
    int m_boxHeight = 24;
    CZyGroupBox* m_groups[3] = {};
    ZyEditBox* m_rows = nullptr;
    ZyEditBox* m_columns = nullptr;
    ZyEditBox* m_size = nullptr;
    ZyEditBox* m_width = nullptr;
    ZyEditBox* m_margins[4] = {}; // left, top, right, bottom
    wxStaticText* m_marginLabels[4] = {};
    wxStaticText* m_units[4] = {};
    wxStaticText* m_countLabel = nullptr;
    wxStaticText* m_times = nullptr;
    wxStaticText* m_shapeLabel = nullptr;
    wxStaticText* m_sizeTitle = nullptr;
    wxStaticText* m_sizeLabel = nullptr;
    wxStaticText* m_widthLabel = nullptr;
    wxStaticText* m_modeLabel = nullptr;
    wxStaticText* m_areaText = nullptr;
    CZyRDButton* m_circle = nullptr;
    CZyRDButton* m_rectangle = nullptr;
    CZyCMBox* m_mode = nullptr;
    CZyCKBox* m_centres = nullptr;
    NewLayoutImageView* m_preview = nullptr;
    NewLayoutOffset* m_guides[2] = {};
    CZyBTButton* m_ok = nullptr;
    CZyBTButton* m_cancel = nullptr;
    PixelRect m_areaRange{};
    EvaluationCondition m_previewCondition;
    wxRect m_panel;
};

} // namespace zy
