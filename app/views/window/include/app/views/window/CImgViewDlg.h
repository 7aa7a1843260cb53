#pragma once

#include "app/controls/BackgroundProvider.h"
#include "app/controls/FocusCommit.h"
#include "app/core/DataOutputSettings.h"
#include "app/core/DisplayItemLists.h"
#include "app/res/MenuDescription.h"
#include "app/views/ObservationPanel.h"
#include "app/views/ObservationPanelLayout.h"
#include "app/views/ScaleRange.h"
#include "app/views/ViewDisplaySettings.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class wxMenu;

namespace zy {

class ColorImage;
class ColorPaletteWindow;
class CStaticColorVerticalBar;
class CStatisticsWnd;
class CChromaticityDiagramWnd;
class CCrossSectionWnd;
class CZyCKBox;
class CZyDynamicTab;
class CZyXSlider;
class ObservationPanelCopy;
class ObservationPanelLists;
class ObservationPanelPainter;
class ObservationPanelParts;
class ObservationPictureHost;
class ObservationValueExport;
class PseudoColorView;
class MyFreezableListCtrl;
class UserMessages;
class ZyEditBox;
namespace views {
class DrawingLibrary;
}

// The observation panel under the data view's toolbar: the square pseudo-colour picture with its
// colour bar, limits and range slider, the region list in the statistics window, the spot tabs with
// the result table, and the places of the cross sections and the chromaticity diagram. The
// arithmetic lives in ObservationPanelLayout, ScaleRange, ObservationListTexts and DataTextExport;
// the panel keeps its events and commands and leaves its child windows to ObservationPanelParts,
// its lists' contents to ObservationPanelLists, its painting to ObservationPanelPainter, its picture
// copies to ObservationPanelCopy and its value exports to ObservationValueExport.
class CImgViewDlg : public wxPanel, public ObservationPanel, public BackgroundProvider {
public:
    static constexpr int kPictureId = 100, kPaletteId = 357, kColorBarId = 183, kUpperBoxId = 147,
                         kLowerBoxId = 146, kUpperEditId = 174, kLowerEditId = 173, kSliderId = 203,
                         kRegionListId = 375, kStatisticsId = 123456789, kSpotTabsId = 664,
                         kResultListId = 660, kVerticalSectionId = 461, kHorizontalSectionId = 460,
                         kDiagramId = 661;

    struct Services {
        ColorImage* image = nullptr;
        PixelRect* sharedVisibleRect = nullptr;
        std::function<void()> invalidatePreview;
        // Writes the display settings back into the project (not while suppressed).
        std::function<int()> store;
        // Queues an observation operation to the view.
        std::function<void(int operation, long value)> post;
        std::function<std::optional<std::string>(unsigned id)> text;
        std::function<std::optional<MenuDescription>(int menuId)> menu;
        std::function<DataOutputSettings()> outputSettings;
        std::function<DisplayItemLists()> itemLists;
        // Spots of the current data's evaluation range (0-based); -1 when the data has no such range.
        std::function<int(int range)> spotCount;
        std::function<void()> editEvaluationCondition;
        std::function<void()> editDataSettings;
        // Runs the graph settings dialog (cmd::PanelGraphSettings); its range change code after OK,
        // none otherwise.
        std::function<std::optional<int>()> runGraphSettings;
        // The folder a file export dialog opens in.
        std::function<std::string()> exportFolder;
        // The current data's title for the chromaticity diagram's caption; empty without data.
        std::function<std::string()> dataTitle;
        std::function<void(int code)> showError;
        // The file chooser of the file exports; tests replace it. Empty path: cancelled.
        std::function<std::filesystem::path(const wxString& extension, const wxString& filter,
                                            const wxString& folder)>
            chooseFile;
        // The picture's drawing library (contours, marks, lines); null: the picture alone.
        const views::DrawingLibrary* drawing = nullptr;
        // Where mark and line edits are stored; null: nowhere.
        const DisplayProjectLink* projectLink = nullptr;
        int dpi = 96;
        // Hands the keyboard on past the view (the panel's last control forwards); false when
        // nothing takes it, and the panel hands it back to the toolbar.
        std::function<bool(bool previous)> leaveView;
    };

    // messages: the boxes of the limit edits' refusals and of the picture's full mark and line lists.
    CImgViewDlg(wxWindow* parent, ViewDisplaySettings* settings, UserMessages& messages, Services services);
    ~CImgViewDlg() override;

    // Scrolls and zooms the picture to the shared visible area (the preview's frame drag).
    int ScrollToSharedRect();
    zy::PseudoColorView* Picture() const { return m_picture; }
    bool DataOpened() const { return m_dataShown; }
    void SetDataOpened(bool opened) { m_dataShown = opened; }
    void SetEditingAllowed(bool allowed) { m_editingAllowed = allowed; }
    const ObservationPanelGeometry& Geometry() const { return m_geometry; }
    const ScaleControls& Scale() const { return m_scale; }
    MyFreezableListCtrl* RegionList() const { return m_regionList; }
    MyFreezableListCtrl* ResultList() const { return m_resultList; }
    CZyDynamicTab* SpotTabs() const { return m_spotTabs; }
    ZyEditBox* UpperEdit() const { return m_upperEdit; }
    ZyEditBox* LowerEdit() const { return m_lowerEdit; }
    // The cursor readout under the scale, in the picture tool tip's form; empty without a cursor.
    std::string ReadoutText() const;

    // The context menu of the view mode with its enabling; null for another mode or a missing menu.
    wxMenu* BuildContextMenu();
    // A context-menu command; 0 or the command's error.
    int RunCommand(int command);
    // Selection 0 to 5 to the clipboard (no file) or to the file.
    int ExportValues(const std::filesystem::path* file, int selection, bool clipboard, bool csv);
    // The selected rows of the result table on the clipboard.
    int CopyResultRows();
    // One splitter drag step to the panel's x (tests and the mouse handler).
    void DragSplitterTo(int x);
    // The typed limit taken, or refused with its warning (shown once the focus change has settled
    // when the keyboard left the box).
    void CommitLimitEdit(bool upper, FocusCommit::Cause cause = FocusCommit::Cause::Command);

    // ObservationPanel.
    void SetSuppressStore(bool suppress) override { m_suppressStore = suppress; }
    int UpdateScaleRange(int reason) override;
    int CreatePaletteButtons(int count) override;
    int SyncColorBar() override;
    int FillSpotList(int rebuild) override;
    int BuildSpotTabs() override;
    int FillSpotResultList(int rebuildColumns) override;
    int UpdateCrossSections() override;
    int InvalidateCrossSections() override;
    int LayoutCrossSections() override;
    int UpdateChromaticityDiagram() override;
    int UpdateChromaticityVisibility() override;
    int InvalidateScaleArea() override;
    int UpdateScaleEditState() override;
    int RefreshImage() override;
    int RebuildPalette() override;
    int RefreshContours() override { return RebuildImage(); }
    int ApplyRegionMode() override;
    int OnViewAreaChanged() override;
    int InvalidateImageMargins() override;
    int LayoutChromaticityDiagram() override;
    int LayoutLists() override;
    int ShowPanelParts(int showCommand) override;
    int CopyViewToClipboard(int atPoint) override;
    // The picture part (caption, picture, colour bar, cross sections) and the chromaticity part as
    // copied; white: for a white page (transparent background, black texts).
    wxImage ImageCopy(bool white);
    wxImage ChromaticityCopy(bool white);
    int ExportValues(int selection) override { return ExportValues(nullptr, selection, true, false); }
    int MoveFocus(bool previous) override;
    // Gives the keyboard to the panel's first (last) control; false when none takes it.
    bool FocusEdge(bool last);
    // The controls Tab visits in the view mode and region mode, in reading order: the limit boxes,
    // edits and slider, the region list while spots are chosen, the spot tabs and results.
    std::vector<wxWindow*> TabStops() const;
    void RepaintPanel() override { Refresh(false); }

    bool HasImageWindow() const override { return m_picture != nullptr; }
    int SetImageZoom100() override;
    void RepaintImage() override;
    int CreateImageBitmap(int size) override;
    void ClearDragRect() override;
    int RebuildImage() override;
    int RebuildContours() override;
    int ClearMarkSelection() override;
    int GetVisibleImageRect(PixelRect& out) override;
    int PublishVisibleRect() override;

    int SetDiagramZoom100() override;
    int SetChromaticityPlanes(ColorImage& image) override;

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;
    // The panel as the screen shows it (tests and copies).
    void PaintTo(wxDC& dc);

private:
    // The panel's parts, a class of their own each, work on its children and state.
    friend class ObservationPictureHost;
    friend class ObservationPanelParts;
    friend class ObservationPanelLists;
    friend class ObservationPanelPainter;
    friend class ObservationPanelCopy;
    friend class ObservationValueExport;

    void ApplyScaleControls();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnBoxClicked(bool upper);
    void OnSliderDragEnd();
    void OnRegionClicked();
    void OnTabSelected();
    std::string Text(unsigned id) const;
    DataOutputSettings Output() const;
    void ShowCode(int code);
    void ShowWarning(int stringId);

    ViewDisplaySettings* m_settings;
    UserMessages& m_messages;
    Services m_services;
    ObservationPanelGeometry m_geometry;
    ScaleControls m_scale;
    DisplaySettingsRef m_displayRef;
    std::unique_ptr<ObservationPictureHost> m_pictureHost;
    std::unique_ptr<ObservationPanelParts> m_parts;
    std::unique_ptr<ObservationPanelLists> m_lists;
    std::unique_ptr<ObservationPanelPainter> m_painter;
    std::unique_ptr<ObservationPanelCopy> m_copy;
    std::unique_ptr<ObservationValueExport> m_valueExport;
    zy::PseudoColorView* m_picture = nullptr;
    ColorPaletteWindow* m_palette = nullptr;
    CStaticColorVerticalBar* m_colorBar = nullptr;
    CZyCKBox* m_upperBox = nullptr;
    CZyCKBox* m_lowerBox = nullptr;
    ZyEditBox* m_upperEdit = nullptr;
    ZyEditBox* m_lowerEdit = nullptr;
    CZyXSlider* m_slider = nullptr;
    CStatisticsWnd* m_statistics = nullptr;
    MyFreezableListCtrl* m_regionList = nullptr;
    CZyDynamicTab* m_spotTabs = nullptr;
    MyFreezableListCtrl* m_resultList = nullptr;
    CCrossSectionWnd* m_verticalSection = nullptr;
    CCrossSectionWnd* m_horizontalSection = nullptr;
    CChromaticityDiagramWnd* m_diagram = nullptr;
    wxBitmap m_menuBitmaps[4]; // 3316, 3318, 3319, 3320
    wxPoint m_menuPoint{-1, -1};
    int m_imageSize = 0;
    bool m_enabled = false; // painting, splitter and context menu
    bool m_buttonDown = false;
    bool m_dragging = false;
    bool m_filling = false;
    bool m_suppressStore = false;
    bool m_dataShown = false;
    bool m_editingAllowed = true;
    bool m_lastLabel = true;
};

} // namespace zy
