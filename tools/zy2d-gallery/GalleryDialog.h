#pragma once

#include "app/controls/ZyDialog.h"

#include <memory>

namespace zy {

class CZyBTButton;
class CZyButton;
class CZyGroupBox;
class CSplashImage;
class CZyCKBox;
class CZyRDButton;
class ZyEditBox;
class CZyXSlider;
class CZyDynamicTab;
class CZyTab;
class MyTabCtrl;
class CZyTabFlow;
class CZyProgress;
class ListsPage;
class TablesPage;
class CursorsPage;
class SpotViewsPage;

// Every control of the skinned set in each of its states, in the running language: what a reviewer
// looks at after a change to the pictures or the controls. One page at a time, so that each fits a
// 1920 x 1080 screen.
class GalleryDialog : public ZyDialog {
public:
    enum class Page {
        Buttons,   // buttons, group boxes and splash pictures
        Inputs,    // check boxes, radio rings, edit boxes, range slider, tab strips and tab buttons
        Steps,     // step row, combo boxes, progress bar, spin control and the lists
        Tables,    // property grids and the editable grid list
        Cursors,   // the views' cursors at three resolutions
        SpotViews, // the range and spot editing views, the result view and the new-layout preview
    };
    static constexpr Page kPages[] = {Page::Buttons, Page::Inputs,  Page::Steps,
                                      Page::Tables,  Page::Cursors, Page::SpotViews};
    // The page's name on the command line and in screenshot names.
    static const char* PageName(Page page);

    enum Id {
        IdNormal = 100,
        IdHover,
        IdPressed,
        IdDisabled,
        IdFocused,
        IdStretched,
        IdMeasureSettings,
        IdMeasure,
        IdNew,
        IdOpen,
        IdSave,
        IdSaveAs,
        IdConnect,
        IdDisconnect,
        IdCheckOff = 200,
        IdCheckOn,
        IdCheckDisabled,
        IdCheckBare,
        IdRadio1,
        IdRadio2,
        IdRadio3,
        IdRadioDisabled,
        IdRadioIcon,
        IdEditText,
        IdEditNumber,
        IdEditDisabled,
        IdEditReadOnly,
        IdSlider,
        IdLowerBuddy,
        IdUpperBuddy,
        IdLowerAuto,
        IdUpperAuto,
        IdStrip,
        IdStripScrolled,
        IdStripFew,
        IdTab1,
        IdTab2,
        IdTab3,
        IdTab4,
        IdTabSmall,
        IdTabCtrl,
        IdSteps,
        IdCombo,
        IdComboDisabled,
        IdLineTypes,
        IdProgress,
        IdSpin,
    };

    explicit GalleryDialog(const TextSource* texts, Page page = Page::Buttons);
    ~GalleryDialog() override;

    CZyBTButton* Button(Id id) const;
    CZyButton* PictureButton(Id id) const;
    CZyGroupBox* OpenGroup() const { return m_openGroup; }
    CZyGroupBox* FilledGroup() const { return m_filledGroup; }
    CSplashImage* Splash() const { return m_splash; }
    CSplashImage* SmallSplash() const { return m_smallSplash; }
    template <typename T> T* Get(Id id) const { return dynamic_cast<T*>(FindWindow(id)); }
    CZyTabFlow* Steps() const { return m_steps; }
    CZyProgress* Progress() const { return m_progress; }
    ListsPage* Lists() const { return m_lists.get(); }
    TablesPage* Tables() const { return m_tables.get(); }
    CursorsPage* Cursors() const { return m_cursors; }
    SpotViewsPage* SpotViews() const { return m_spotViews; }

private:
    void Label(const wxString& text, const wxPoint& pos);
    // The controls of the dialogs' inputs: check boxes, radio rings, edit boxes, the range slider,
    // the tab strips, the tab buttons and the settings tab control.
    void AddInputControls(int top);
    void AddButtons();
    // The step row, the combo boxes, the progress bar, the spin control and the lists.
    void AddSteps(int top);

    CZyGroupBox* m_openGroup = nullptr;
    CZyGroupBox* m_filledGroup = nullptr;
    CSplashImage* m_splash = nullptr;
    CSplashImage* m_smallSplash = nullptr;
    CZyTabFlow* m_steps = nullptr;
    CZyProgress* m_progress = nullptr;
    std::unique_ptr<ListsPage> m_lists;
    std::unique_ptr<TablesPage> m_tables;
    CursorsPage* m_cursors = nullptr;
    SpotViewsPage* m_spotViews = nullptr;
};

} // namespace zy
