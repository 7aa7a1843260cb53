#pragma once

#include "app/controls/ZyDialog.h"

#include <memory>

namespace zy {

class CZyBTButton;
class CZyButton;
class CZyGroupBox;
class CSplashImage;
class ListsPage;

// Every control of the skinned set in each of its states, in the running language: what a reviewer
// looks at after a change to the pictures or the controls.
class GalleryDialog : public ZyDialog {
public:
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
    };

    explicit GalleryDialog(const TextSource* texts);
    ~GalleryDialog() override;

    CZyBTButton* Button(Id id) const;
    CZyButton* PictureButton(Id id) const;
    CZyGroupBox* OpenGroup() const { return m_openGroup; }
    CZyGroupBox* FilledGroup() const { return m_filledGroup; }
    CSplashImage* Splash() const { return m_splash; }
    CSplashImage* SmallSplash() const { return m_smallSplash; }
    ListsPage* Lists() const { return m_lists.get(); }

private:
    void Label(const wxString& text, const wxPoint& pos);

    CZyGroupBox* m_openGroup = nullptr;
    CZyGroupBox* m_filledGroup = nullptr;
    CSplashImage* m_splash = nullptr;
    CSplashImage* m_smallSplash = nullptr;
    std::unique_ptr<ListsPage> m_lists;
};

} // namespace zy
