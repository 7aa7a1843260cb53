#pragma once

#include "app/core/DataOutputSettings.h"
#include "app/core/DisplayItemLists.h"
#include "app/core/EvaluationCondition.h"
#include "app/res/MenuDescription.h"
#include "app/spot/EvaluationConditionModel.h"
#include "app/spot/window/ConditionClipboard.h"
#include "app/spot/window/ConditionPageBindings.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/image.h>
#include <wx/panel.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zy {

namespace views {
class DrawingLibrary;
}
class CZyButton;
class EvaluationRangeImageView;
class MyFreezableListCtrl;
class TextSource;
class UserMessages;
struct ToolButtonDef;

// What the evaluation-range and spot pages share: a white page in a grey frame with the tool row at
// the top, the picture below it at the left and a column with a list at the right; the picture's
// own tools (select, grid, colour picture, zoom in and out, whole view, pan) and the list's copy and
// paste menu.
class ConditionImagePage : public wxPanel {
public:
    // The list's context menu (of the language library) and its commands.
    enum : int { kIdCopy = 32877, kIdPaste = 32878 };
    static constexpr int kContextMenu = res::IDR_POPUP_CONDITION_EDIT;

    // The picture's tools by the page's ids, and the page's own tool that they give way to.
    struct PictureTools {
        int select = 0;
        int grid = 0;
        int picture = 0;
        int zoomIn = 0;
        int zoomOut = 0;
        int zoomReset = 0;
        int pan = 0;
        int editTool = 0;
    };

    ~ConditionImagePage() override;

    // Runs a command of the tool row, the page's buttons or the menu as a click would.
    void Command(int id);
    CZyButton* Tool(int id) const;
    MyFreezableListCtrl* List() const { return m_list; }

protected:
    // The right column beside the picture, and the picture's bottom.
    struct Column {
        int left = 0;
        int width = 0;
        int bottom = 0;
    };
    static constexpr int kGap = 8;

    // messages: where the page and the dialogs it opens show their refusals.
    ConditionImagePage(wxWindow* parent, int id, ConditionPageBindings bindings, UserMessages& messages,
                       ConditionClipboard::Kind kind, const PictureTools& tools);

    // The tool row; the picture starts below it (m_viewTop).
    void BuildTools(std::span<const ToolButtonDef> tools);
    // After the view and the list are built: the zoom buttons follow the view, a right click in the
    // view or on the list opens OnContextMenu, the menu's commands and the tool row run Command, a
    // size change lays the page out again.
    void AttachViewAndList(EvaluationRangeImageView* view, MyFreezableListCtrl* list);
    // A click on the list's rows, or a selection dragged over them, runs onRows; a click below them
    // onEmpty. A selection the page sets itself (m_settingListSelection) runs nothing.
    void BindListSelection(std::function<void()> onRows, std::function<void()> onEmpty);
    // A right click on a list row: the row alone selected first when it was not, as the user's click.
    void SelectRowForMenu(int row);
    // The page's own commands and tools.
    virtual void PageCommand(int id) = 0;
    // The list menu's commands.
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void LayoutPage() = 0;
    virtual void OnContextMenu() = 0;
    // Pressed buttons and enabled states of the whole tool row.
    virtual void UpdateToolButtons() = 0;
    // The page painted for the first time.
    virtual void FirstPainted() {}

    // The picture from the tool row down to belowView pixels above the frame's bottom, left of a
    // column wide enough for the list: titleIds.size() columns of four digits or their titles, each
    // with padding.
    Column PlaceView(std::span<const int> titleIds, int padding, int belowView);
    // After a layout: the list and the page repainted, the shown rectangle published.
    void FinishLayout();

    void SetTool(int tool);
    // A tool pressed again gives way to the page's own tool.
    void ToggleTool(int tool);
    // The pressed states of the picture's tools, and the tool for the other pages.
    void ShowPictureToolStates();
    void UpdateZoomButtons();
    void PublishViewState();
    // The list's context menu with Copy for a selection and Paste for what the clipboard can give.
    void PopupCopyPasteMenu();
    wxString Text(int id) const;

    ConditionPageBindings m_b;
    UserMessages& m_messages;
    EvaluationCondition& m_condition;
    std::unique_ptr<ConditionClipboard> m_clipboard;
    MyFreezableListCtrl* m_list = nullptr;
    int m_viewTop = 48; // below the tool row, which grows with the text resolution
    bool m_settingListSelection = false;
    std::function<void()> m_onListRows;

private:
    // A click on one of the picture's tools; false for the page's other tools.
    bool RunPictureTool(int id);
    void OnZoomChanged();

    PictureTools m_pictureTools;
    EvaluationRangeImageView* m_pageView = nullptr;
    std::map<int, CZyButton*> m_tools;
    std::vector<wxRect> m_separators;
    bool m_painted = false;
};

} // namespace zy
