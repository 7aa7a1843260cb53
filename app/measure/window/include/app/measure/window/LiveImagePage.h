#pragma once

#include "app/measure/window/LiveImageToolRow.h"
#include "app/measure/window/MeasureDialogPage.h"
#include "app/measure/window/MeasurePageFrame.h"

#include <wx/string.h>

#include <functional>

class wxCommandEvent;

namespace zy {

namespace views {
class DrawingLibrary;
}

class ExposureRangeImageView;
class FinderBuffers;
class FinderView;
class TextSource;
struct MeasureViewState;
struct MeasurementParameterHelper;
struct ZoomPlacement;

// What the finder and condition pages share: the live image view, the finder that feeds it and the
// tool row above it, with the zoom and key handling; each page keeps its own tools' rules.
class LiveImagePage : public MeasurePageFrame, public MeasureDialogPage {
public:
    // The services both pages take from the dialog.
    struct Context {
        MeasurementParameterHelper* helper = nullptr;
        FinderBuffers* buffers = nullptr;
        const TextSource* texts = nullptr;
        const views::DrawingLibrary* drawing = nullptr;
        std::function<void(int code)> showError;
        std::function<void()> cancelDialog;
        std::function<void()> enableApply;
        std::function<void(int ms)> sleep;
        // The four zoom-placement values the dialog's pages share (may be null).
        ZoomPlacement* zoom = nullptr;
        // The grid, zoom, displayed rectangle and tool the pages keep from one dialog to the next
        // (required).
        MeasureViewState* viewState = nullptr;
    };

    ~LiveImagePage() override;

    void HandleKey(wxKeyEvent& event) override;
    wxSize WholeSize() override { return ContentsWholeSize(); }

    ExposureRangeImageView* View() const { return m_view; }
    FinderView* Finder() const { return m_finder; }

protected:
    // hidden: as MeasurePageFrame.
    LiveImagePage(wxWindow* parent, bool hidden, const Context& context);

    // The view (its first place at viewLeft, below the row) and the finder that feeds it.
    void BuildLiveImage(int viewId, int viewLeft);
    // The view's width: 550 pixels at 96 dpi, grown with the screen's resolution.
    int LiveImageWidth() const;
    // The live image's least height: a page lower than its row, the image and the line below scrolls.
    int LeastLiveImageHeight() const;
    // The tool row; its buttons go to OnToolButton and the view starts below it.
    void BuildToolRow(const LiveImageToolRow::Ids& ids);
    void SetTool(int tool);
    // The grid button: the view's grid switched, remembered for the other page, and Apply enabled.
    void ToggleGrid();
    // Bound by the page once its model and tools are in place.
    void OnZoomChanged(wxCommandEvent& event);
    void EnableApply();
    wxString TextOf(unsigned id) const;

    virtual void OnToolButton(wxCommandEvent& event) = 0;
    // The row's pressed and enabled states from the page's model.
    virtual void UpdateToolButtons() = 0;
    // The page's model's tool after the zoom changed.
    virtual int ToolAfterZoomChange(int tool, float zoom) const = 0;

    Context m_context;
    ExposureRangeImageView* m_view = nullptr;
    FinderView* m_finder = nullptr;
    LiveImageToolRow m_toolRow;
    int m_viewTop = 48; // below the tool row, which grows with the text resolution
};

} // namespace zy
