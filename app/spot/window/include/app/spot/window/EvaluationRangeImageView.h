#pragma once

#include "app/spot/EvaluationRangeEditor.h"
#include "app/views/window/ImageView.h"

#include <cairo.h>

#include <functional>
#include <memory>

namespace zy {

namespace views {
class DrawingLibrary;
}

// Notifications of the editing views to their parent: a wxCommandEvent with the view's id and the
// code (RVN_*, SVN_*) in GetInt(). "Sent" ones are processed before the view goes on; "posted" ones
// are queued behind the events already waiting.
wxDECLARE_EVENT(EVT_EDIT_VIEW_NOTIFY, wxCommandEvent);
// Posted to the parent on every mouse move of a spot view: GetExtraLong() holds the pointer's image
// pixel, x in the low 16 bits and y in the high ones, negatives as 0.
wxDECLARE_EVENT(EVT_VIEW_POINTER, wxCommandEvent);

// The image of the evaluation-range page with the condition's ranges drawn over it; the user draws
// (tool 4), selects, moves and resizes them (tool 5), moves them with the arrow keys and deletes them
// with Delete. The rules are EvaluationRangeEditor's; the window maps events onto it and paints.
class EvaluationRangeImageView : public ImageView {
public:
    EvaluationRangeImageView(wxWindow* parent, wxWindowID id, const views::DrawingLibrary* drawing);

    EvaluationRangeEditor& Editor() { return *m_editor; }
    void SetToolMode(int mode) override;
    void ClearToolMode() override;

protected:
    // The editor is made once the view's state exists: a derived view's own state is not built yet
    // when its base's constructor runs.
    using EditorFactory = std::function<std::unique_ptr<EvaluationRangeEditor>(ImageViewState&)>;
    EvaluationRangeImageView(wxWindow* parent, wxWindowID id, const views::DrawingLibrary* drawing,
                             const EditorFactory& makeEditor);
    void DrawImage(wxDC& dc) override;
    // The ranges and their feedback on the view area's cairo context (view coordinates).
    void DrawRanges(cairo_t* cr);
    // Tools whose mouse the editor takes (4 and 5 here).
    virtual bool OwnsTool(int tool) const;
    virtual void OnToolChanged(int, int) {}
    void Send(int code, bool posted);
    void ApplyCursor(int x, int y);
    PixelRect ToView(const PixelRect& r);

    const views::DrawingLibrary* m_drawing;
    std::unique_ptr<EvaluationRangeEditor> m_editor;

private:
    void Init();
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
};

// The cairo context behind a wx device context (GTK 3), or null.
cairo_t* CairoOf(wxDC& dc);

} // namespace zy
