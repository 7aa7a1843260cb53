#include "GalleryDialog.h"

#include "app/controls/CCustomLineTypeComboBox.h"
#include "app/controls/CSplashImage.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyButton.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyProgress.h"
#include "app/controls/CZySPControl.h"
#include "app/controls/CZyTabFlow.h"

#include <wx/stattext.h>

namespace zy {

namespace {
// Texts of the language libraries: the program title, OK, model, serial number, the command pane's
// two captions and the product description.
constexpr const char* kTitle = "{{241}}";
constexpr const char* kOk = "{{30}}";
} // namespace

GalleryDialog::GalleryDialog(const TextSource* texts)
    : ZyDialog(nullptr, wxID_ANY, kTitle, wxSize(1340, 800), texts) {
    const int left = 20;
    Label("CZyBTButton: normal, hover, pressed, disabled, focused", wxPoint(left, 14));
    const char* captions[] = {kOk, "{{61247}}", "{{61248}}", kOk, "{{169}}"};
    for (int i = 0; i < 5; ++i) {
        // the focused one shows its focus as hover; the others show only the mouse
        auto* button = new CZyBTButton(this, IdNormal + i, captions[i], wxPoint(left + i * 110, 36),
                                       wxSize(100, 24), IdNormal + i == IdFocused);
        button->LoadImages(0, 3271, 3272, 3273, 3274);
    }
    Button(IdDisabled)->Disable();

    Label("stretched: 160 pixels from the 100-pixel picture", wxPoint(left, 80));
    auto* wide = new CZyBTButton(this, IdStretched, "{{61248}}", wxPoint(left, 102), wxSize(160, 24), false);
    wide->LoadImages(1, 3271, 3272, 3273, 3274);

    Label("command pane: captioned, and picture buttons (save latched, disconnect disabled)",
          wxPoint(left, 146));
    auto* settings = new CZyBTButton(this, IdMeasureSettings, "      {{61216}}", wxPoint(left, 168),
                                     wxSize(172, 40), false);
    settings->LoadImages(0, 3185, 3187, 3186, 3184);
    auto* measure =
        new CZyBTButton(this, IdMeasure, "      {{61218}}", wxPoint(left + 177, 168), wxSize(172, 40), false);
    measure->LoadImages(0, 3189, 3191, 3190, 3188);
    measure->Disable();
    const struct {
        Id id;
        unsigned normal;
    } pictures[] = {{IdNew, 3153},    {IdOpen, 3157},    {IdSave, 3165},
                    {IdSaveAs, 3161}, {IdConnect, 3145}, {IdDisconnect, 3149}};
    int x = left + 354;
    for (const auto& p : pictures) {
        auto* button = new CZyButton(this, p.id, wxPoint(x, 168));
        button->LoadImages(p.normal, p.normal + 2, p.normal + 1, p.normal - 1, false);
        x += 60;
    }
    PictureButton(IdSave)->SetPressed(true);
    PictureButton(IdDisconnect)->Disable();

    Label("CZyGroupBox: open and filled", wxPoint(left, 232));
    m_openGroup = new CZyGroupBox(this, wxID_ANY, "{{43}}", wxPoint(left, 254), wxSize(280, 120));
    m_filledGroup = new CZyGroupBox(this, wxID_ANY, "{{61220}}", wxPoint(left + 300, 254), wxSize(280, 120));
    m_filledGroup->SetFilled(true);
    for (CZyGroupBox* box : {m_openGroup, m_filledGroup}) {
        const wxPoint inside = box->GetPosition() + wxPoint(12, box->GetCaptionRect().height + 8);
        auto* model = new CZyBTButton(this, wxID_ANY, "{{61247}}", inside, wxSize(100, 24), false);
        model->LoadImages(0, 3271, 3272, 3273, 3274);
    }

    Label("CSplashImage: 1:1 and shrunk to half", wxPoint(left + 730, 14));
    m_splash = new CSplashImage(this, wxID_ANY, wxPoint(left + 730, 36), wxSize(570, 330));
    m_splash->LoadPicture(61253);
    m_smallSplash = new CSplashImage(this, wxID_ANY, wxPoint(left + 730, 380), wxSize(285, 165));
    m_smallSplash->LoadPicture(61253);
    auto* large = new CSplashImage(this, wxID_ANY, wxPoint(left + 1025, 380), wxSize(275, 165));
    large->LoadPicture(3325); // the maintenance picture, shrunk from 480 x 360

    Label("CZyTabFlow: three steps (the last with its own pictures), the second selected",
          wxPoint(left, 564));
    m_steps = new CZyTabFlow;
    m_steps->Create(left, 586, this, 0, IdSteps);
    m_steps->AddItem("Finder", 3232);
    m_steps->AddItem("Condition", 3233);
    m_steps->AddItem("Perform", 3234);
    m_steps->SetCurSel(1);

    Label("CZyCMBox: list, disabled, editable, line types; CZyProgress at 50; CZySPControl, disabled",
          wxPoint(left, 650));
    wxArrayString items;
    items.Add("Standard lens");
    items.Add("Wide lens");
    auto* list = new CZyCMBox;
    list->Create(this, IdCombo, wxPoint(left, 672), wxSize(160, 24), items, wxCB_READONLY);
    list->LoadImages(0);
    list->SetSelection(0);
    auto* off = new CZyCMBox;
    off->Create(this, IdComboDisabled, wxPoint(left + 170, 672), wxSize(160, 24), items, wxCB_READONLY);
    off->LoadImages(0);
    off->SetSelection(1);
    off->Disable();
    auto* edit = new CZyCMBox;
    edit->Create(this, wxID_ANY, wxPoint(left + 340, 672), wxSize(120, 24), items, 0);
    edit->LoadImages(0);
    edit->SetValue("2000.0000");
    auto* lines = new CCustomLineTypeComboBox;
    lines->Create(this, IdLineTypes, wxPoint(left + 470, 672), wxSize(120, 24));
    lines->SetSelection(4);
    m_progress = new CZyProgress(this, IdProgress, wxPoint(left + 610, 672), wxSize(280, 20));
    m_progress->LoadImages();
    m_progress->SetRange(0, 100);
    m_progress->SetPos(50);
    auto* spin = new CZySPControl(this, IdSpin, wxPoint(left + 900, 672), wxSize(22, 22));
    spin->LoadImages();
    auto* spinOff = new CZySPControl(this, wxID_ANY, wxPoint(left + 930, 672), wxSize(22, 22));
    spinOff->LoadImages();
    spinOff->Disable();

    AddOkCancel(kOk, "Cancel"); // the libraries have no Cancel text yet
}

CZyBTButton* GalleryDialog::Button(Id id) const {
    return dynamic_cast<CZyBTButton*>(FindWindow(id));
}
CZyButton* GalleryDialog::PictureButton(Id id) const {
    return dynamic_cast<CZyButton*>(FindWindow(id));
}

void GalleryDialog::Label(const wxString& text, const wxPoint& pos) {
    auto* label = new wxStaticText(this, wxID_ANY, text, pos);
    label->SetForegroundColour(wxColour(0x66, 0x66, 0x66));
}

} // namespace zy
