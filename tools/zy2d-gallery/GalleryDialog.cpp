/*
 * Builds a dialog that shows one page of skinned controls, put by hand at fixed pixel positions
 * and set to the states on display. The constructor picks the window size from the page, fills
 * that page alone and then adds the OK and Cancel row. Simple pages are built here, while the
 * lists, tables, cursors and spot views come from helper classes. Controls with an Id are found
 * again through FindWindow; the member pointers stay null on pages that don't create their
 * control.
 */
#include "GalleryDialog.h"
#include "tools/zy2d-gallery/CursorsPage.h"
#include "tools/zy2d-gallery/ListsPage.h"
#include "tools/zy2d-gallery/SpotViewsPage.h"
#include "tools/zy2d-gallery/TablesPage.h"

#include "app/controls/CCustomLineTypeComboBox.h"
#include "app/controls/CSplashImage.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyDynamicTab.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/CZyTab.h"
#include "app/controls/CZyXSlider.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/ZyEditBox.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyProgress.h"
#include "app/controls/CZySPControl.h"
#include "app/controls/CZyTabFlow.h"
#include <wx/dcmemory.h>
#include <wx/panel.h>

#include <wx/stattext.h>

namespace zy {

namespace {
// The observation panel's flat dark grey, behind the slider and its boxes.
class DarkPanel : public wxPanel, public BackgroundProvider {
public:
    DarkPanel(wxWindow* parent, const wxPoint& pos, const wxSize& size)
        : wxPanel(parent, wxID_ANY, pos, size) {
        SetBackgroundColour(wxColour(0x66, 0x66, 0x66));
    }
    // The colour is flat, so the position and size of the requested piece don't matter and the
    // whole target can be filled.
    void PaintBackground(wxDC& dc, const wxPoint&, const wxSize&) override {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
    }
};

// Texts of the language libraries: the program title, OK, model, serial number, the command pane's
// two captions and the product description.
constexpr const char* kTitle = TextPlaceholder<res::IDS_APP_TITLE>;
constexpr const char* kOk = TextPlaceholder<res::IDS_OK>;

// These sizes are fixed by hand and have to follow the layout of the pages. The cursor page, for
// example, starts at y = 14 and grows by 110 for each row of cursors: three rows end at 344, but a
// fourth would end at 454, beyond the 410 given here.
wxSize PageSize(GalleryDialog::Page page) {
    switch (page) {
    case GalleryDialog::Page::Buttons:
        return {1340, 600};
    case GalleryDialog::Page::Inputs:
        return {1340, 490};
    case GalleryDialog::Page::Steps:
        return {1340, 380};
    case GalleryDialog::Page::Tables:
        return {960, 400};
    case GalleryDialog::Page::Cursors:
        return {1290, 410};
    case GalleryDialog::Page::SpotViews:
        return {1270, 940};
    }
    // Reached only by a value outside the enumeration, which then gets the size of the buttons
    // page.
    return {1340, 600};
}
} // namespace

const char* GalleryDialog::PageName(Page page) {
    switch (page) {
    case Page::Buttons:
        return "buttons";
    case Page::Inputs:
        return "inputs";
    case Page::Steps:
        return "steps";
    case Page::Tables:
        return "tables";
    case Page::Cursors:
        return "cursors";
    case Page::SpotViews:
        return "spotviews";
    }
    return "";
}

// The size goes to the base class before any control exists, so it can't be measured from the
// page's content. CursorsPage and SpotViewsPage are child windows that the dialog destroys, hence
// the plain pointers; the tables object is held by a unique_ptr.
GalleryDialog::GalleryDialog(const TextSource* texts, Page page)
    : ZyDialog(nullptr, wxID_ANY, kTitle, PageSize(page), texts) {
    switch (page) {
    case Page::Buttons:
        AddButtons();
        break;
    case Page::Inputs:
        // Starts lower than the other pages because the edit box column has a two-line label whose
        // first line sits 14 pixels above top.
        AddInputControls(28);
        break;
    case Page::Steps:
        AddSteps(14);
        break;
    case Page::Tables:
        m_tables = std::make_unique<TablesPage>(this, wxPoint(20, 14));
        break;
    case Page::Cursors:
        m_cursors = new CursorsPage(this, wxPoint(20, 14));
        break;
    case Page::SpotViews:
        m_spotViews = new SpotViewsPage(this, wxPoint(20, 14), texts);
        break;
    }
    AddOkCancel(kOk, "Cancel"); // the libraries have no Cancel text yet
}

void GalleryDialog::AddButtons() {
    const int left = 20;
    Label("CZyBTButton: normal, hover, pressed, disabled, focused", wxPoint(left, 14));
    const char* captions[] = {kOk, TextPlaceholder<res::IDS_MODEL>, TextPlaceholder<res::IDS_SERIAL_NUMBER>,
                              kOk, TextPlaceholder<res::IDS_RESOLUTION>};
    // The ids are counted up from IdNormal, so the five enumerators from IdNormal to IdFocused
    // must stay consecutive and in the order of the captions. Only the disabled and the focused
    // look are set in this function; the hover and pressed buttons start out like the normal one.
    for (int i = 0; i < 5; ++i) {
        // the focused one shows its focus as hover; the others show only the mouse
        auto* button = new CZyBTButton(this, IdNormal + i, captions[i], wxPoint(left + i * 110, 36),
                                       wxSize(100, 24), IdNormal + i == IdFocused);
        button->LoadImages(0, 3271, 3272, 3273, 3274);
    }
    Button(IdDisabled)->Disable();

    Label("stretched: 160 pixels from the 100-pixel picture", wxPoint(left, 80));
    auto* wide = new CZyBTButton(this, IdStretched, TextPlaceholder<res::IDS_SERIAL_NUMBER>,
                                 wxPoint(left, 102), wxSize(160, 24), false);
    wide->LoadImages(1, 3271, 3272, 3273, 3274);

    Label("command pane: captioned, and picture buttons (save latched, disconnect disabled)",
          wxPoint(left, 146));
    // The blanks shift the caption to the right. The placeholder inside the string is passed on
    // unexpanded, unlike the edit box texts in AddInputControls, which go through
    // ExpandPlaceholders first.
    auto* settings = new CZyBTButton(
        this, IdMeasureSettings,
        wxString::FromUTF8("      " + std::string(TextPlaceholder<res::IDS_MEASUREMENT_SETTINGS>)),
        wxPoint(left, 168), wxSize(172, 40), false);
    settings->LoadImages(0, 3185, 3187, 3186, 3184);
    auto* measure = new CZyBTButton(
        this, IdMeasure,
        wxString::FromUTF8("      " + std::string(TextPlaceholder<res::IDS_START_MEASUREMENT>)),
        wxPoint(left + 177, 168), wxSize(172, 40), false);
    measure->LoadImages(0, 3189, 3191, 3190, 3188);
    measure->Disable();
    // Only the normal picture's number is listed, because each button's four pictures are numbered
    // in a row starting one below it.
    const struct {
        Id id;
        unsigned normal;
    } pictures[] = {{IdNew, 3153},    {IdOpen, 3157},    {IdSave, 3165},
                    {IdSaveAs, 3161}, {IdConnect, 3145}, {IdDisconnect, 3149}};
    int x = left + 354;
    for (const auto& p : pictures) {
        auto* button = new CZyButton(this, p.id, wxPoint(x, 168));
        // For IdNew this loads 3153, 3155, 3154 and 3152, the same order of offsets as the two
        // captioned buttons above. A new entry needs its pictures numbered in the same pattern.
        button->LoadImages(p.normal, p.normal + 2, p.normal + 1, p.normal - 1, false);
        x += 60;
    }
    // PictureButton can't return null here, since the loop has just created both buttons with
    // these ids.
    PictureButton(IdSave)->SetPressed(true);
    PictureButton(IdDisconnect)->Disable();

    Label("CZyGroupBox: open and filled", wxPoint(left, 232));
    m_openGroup = new CZyGroupBox(this, wxID_ANY, TextPlaceholder<res::IDS_PRODUCT_DESCRIPTION>,
                                  wxPoint(left, 254), wxSize(280, 120));
    m_filledGroup = new CZyGroupBox(this, wxID_ANY, TextPlaceholder<res::IDS_STATUS_READY>,
                                    wxPoint(left + 300, 254), wxSize(280, 120));
    m_filledGroup->SetFilled(true);
    for (CZyGroupBox* box : {m_openGroup, m_filledGroup}) {
        // The button is a child of the dialog and not of the group box, so its place is worked out
        // in dialog coordinates: 12 pixels in from the box's left edge and 8 below its caption.
        // Taking the caption height from the box keeps the button clear of it if the height
        // changes.
        const wxPoint inside = box->GetPosition() + wxPoint(12, box->GetCaptionRect().height + 8);
        auto* model =
            new CZyBTButton(this, wxID_ANY, TextPlaceholder<res::IDS_MODEL>, inside, wxSize(100, 24), false);
        model->LoadImages(0, 3271, 3272, 3273, 3274);
    }

    Label("CSplashImage: 1:1 and shrunk to half", wxPoint(left + 730, 14));
    m_splash = new CSplashImage(this, wxID_ANY, wxPoint(left + 730, 36), wxSize(570, 330));
    m_splash->LoadPicture(61253);
    // Half of 570 x 330 in both directions, so the same picture is shrunk without changing its
    // proportions.
    m_smallSplash = new CSplashImage(this, wxID_ANY, wxPoint(left + 730, 380), wxSize(285, 165));
    m_smallSplash->LoadPicture(61253);
    auto* large = new CSplashImage(this, wxID_ANY, wxPoint(left + 1025, 380), wxSize(275, 165));
    large->LoadPicture(3325); // the maintenance picture, shrunk from 480 x 360
}

// Lays out three bands below top: the step row, the row of combo boxes with progress bar and spin
// controls, and the lists.
void GalleryDialog::AddSteps(int top) {
    const int left = 20;
    Label("CZyTabFlow: three steps (the last with its own pictures), the second selected",
          wxPoint(left, top));
    // The step row, like the combo boxes and tab strips, is made in two stages: an empty object
    // first, then Create with parent and position. Items and selection come after Create.
    m_steps = new CZyTabFlow;
    m_steps->Create(left, top + 22, this, 0, IdSteps);
    m_steps->AddItem("Finder", 3218);
    m_steps->AddItem("Condition", 3233);
    m_steps->AddItem("Perform", 3234);
    // Selections count from 0, so this is "Condition".
    m_steps->SetCurSel(1);

    Label("CZyCMBox: list, disabled, editable, line types; CZyProgress at 50; CZySPControl, disabled",
          wxPoint(left, top + 86));
    wxArrayString items;
    items.Add("Standard lens");
    items.Add("Wide lens");
    auto* list = new CZyCMBox;
    list->Create(this, IdCombo, wxPoint(left, top + 108), wxSize(160, 24), items, wxCB_READONLY);
    list->LoadImages(0);
    list->SetSelection(0);
    auto* off = new CZyCMBox;
    off->Create(this, IdComboDisabled, wxPoint(left + 170, top + 108), wxSize(160, 24), items, wxCB_READONLY);
    off->LoadImages(0);
    // Given a selection before it is disabled, so the disabled look is shown with a text in it.
    off->SetSelection(1);
    off->Disable();
    auto* edit = new CZyCMBox;
    // Without wxCB_READONLY the field can be typed in, so it can hold a value that isn't one of
    // the items.
    edit->Create(this, wxID_ANY, wxPoint(left + 340, top + 108), wxSize(120, 24), items, 0);
    edit->LoadImages(0);
    edit->SetValue("2000.0000");
    auto* lines = new CCustomLineTypeComboBox;
    lines->Create(this, IdLineTypes, wxPoint(left + 470, top + 108), wxSize(120, 24));
    lines->SetSelection(4);
    m_progress = new CZyProgress(this, IdProgress, wxPoint(left + 610, top + 108), wxSize(280, 20));
    m_progress->LoadImages();
    m_progress->SetRange(0, 100);
    m_progress->SetPos(50);
    auto* spin = new CZySPControl(this, IdSpin, wxPoint(left + 900, top + 108), wxSize(22, 22));
    spin->LoadImages();
    auto* spinOff = new CZySPControl(this, wxID_ANY, wxPoint(left + 930, top + 108), wxSize(22, 22));
    spinOff->LoadImages();
    spinOff->Disable();
    // ListsPage is no window itself: it puts its lists straight on this dialog and keeps pointers
    // to them. The dialog therefore owns the object through a unique_ptr and the lists as child
    // windows.
    m_lists = std::make_unique<ListsPage>(this, wxPoint(left, top + 160));
}

// Fills the page in columns, with x moved to the start of each column and y running down inside
// it. Controls that need a special state are looked up again by id once their loop is done.
void GalleryDialog::AddInputControls(int top) {
    int x = 20;
    Label("CZyCKBox: off, on, disabled, bare", wxPoint(x, top));
    const struct {
        Id id;
        const char* caption;
        int checked;
    } boxes[] = {{IdCheckOff, TextPlaceholder<res::IDS_INDICATOR_PRESENCE>, 0},
                 {IdCheckOn, TextPlaceholder<res::IDS_INDICATOR_CONNECTION>, 1},
                 {IdCheckDisabled, TextPlaceholder<res::IDS_INDICATOR_RESOLUTION>, 1},
                 {IdCheckBare, "", 0}};
    int y = top + 22;
    for (const auto& b : boxes) {
        // A box without caption is only as wide as its mark; the test reads the first character,
        // so the caption may be empty but not null.
        auto* box = new CZyCKBox(this, b.id, b.caption, wxPoint(x, y), wxSize(b.caption[0] ? 200 : 16, 20));
        box->LoadImages();
        box->SetCheck(b.checked);
        y += 26;
    }
    Get<CZyCKBox>(IdCheckDisabled)->Disable();

    Label("CZyRDButton: ring, disabled, icon", wxPoint(x, y + 6));
    y += 28;
    const char* radioCaptions[] = {TextPlaceholder<res::IDS_UNIT_LUX>,
                                   TextPlaceholder<res::IDS_UNIT_FOOTCANDLE>,
                                   TextPlaceholder<res::IDS_RESOLUTION>};
    // CZyRDButton derives from RadioRingNode, and the ring is linked through that base. The array
    // must be completely filled before LinkCycle gets it.
    RadioRingNode* ring[3];
    for (int i = 0; i < 3; ++i) {
        auto* radio = new CZyRDButton(this, IdRadio1 + i, radioCaptions[i], wxPoint(x, y), wxSize(200, 24));
        radio->LoadImages();
        ring[i] = radio;
        y += 28;
    }
    RadioRingNode::LinkCycle(ring, 3);
    // Picks the middle button of the ring. The disabled and the icon radio button below are never
    // linked into it, so they stand alone.
    Get<CZyRDButton>(IdRadio2)->SetCheck(1);
    auto* disabledRadio = new CZyRDButton(this, IdRadioDisabled, TextPlaceholder<res::IDS_INDICATOR_UNIT>,
                                          wxPoint(x, y), wxSize(200, 24));
    disabledRadio->LoadImages();
    disabledRadio->Disable();
    y += 28;
    auto* iconRadio =
        new CZyRDButton(this, IdRadioIcon, TextPlaceholder<res::IDS_MODEL>, wxPoint(x, y), wxSize(200, 28));
    iconRadio->LoadImages();
    iconRadio->SetIconImage(3209);

    x = 250;
    Label("ZyEditBox: text, number,", wxPoint(x, top - 14));
    Label("off, locked", wxPoint(x, top));
    y = top + 22;
    const Id edits[] = {IdEditText, IdEditNumber, IdEditDisabled, IdEditReadOnly};
    for (Id id : edits) {
        auto* edit = new ZyEditBox(this, id, wxPoint(x, y), wxSize(160, 24));
        y += 32;
        // The number box gets its settings first, then BuildFilter, then the value. The sample
        // -1234.5 is negative and has a fraction, so it calls for both the sign and the decimal
        // point allowed above.
        if (id == IdEditNumber) {
            edit->SetMode(1);
            edit->SetDecimalAllowed(true);
            edit->SetSignAllowed(true);
            edit->SetDecimals(2);
            edit->BuildFilter();
            edit->SetRightAligned(true);
            edit->SetNumber(-1234.5, 2);
        } else {
            // The edit box receives the finished text in the running language, not the
            // placeholder.
            edit->SetValue(wxString::FromUTF8(
                ExpandPlaceholders(TextPlaceholder<res::IDS_PRODUCT_DESCRIPTION>, Texts())));
        }
    }
    Get<ZyEditBox>(IdEditDisabled)->Disable();
    Get<ZyEditBox>(IdEditReadOnly)->SetReadOnly(true);

    x = 470;
    Label("CZyXSlider", wxPoint(x, top));
    // The slider, its boxes and check boxes are children of this panel, so their positions count
    // from its corner. Get still finds them from the dialog, because FindWindow also searches the
    // children of children.
    auto* panel = new DarkPanel(this, wxPoint(x, top + 22), wxSize(150, 380));
    auto* upperAuto = new CZyCKBox(panel, IdUpperAuto, "", wxPoint(8, 8), wxSize(16, 20));
    upperAuto->LoadImages();
    upperAuto->SetCheck(1);
    auto* upper = new ZyEditBox(panel, IdUpperBuddy, wxPoint(30, 6), wxSize(80, 24));
    auto* slider = new CZyXSlider(panel, IdSlider, wxPoint(8, 38), wxSize(110, 300));
    auto* lower = new ZyEditBox(panel, IdLowerBuddy, wxPoint(30, 346), wxSize(80, 24));
    auto* lowerAuto = new CZyCKBox(panel, IdLowerAuto, "", wxPoint(8, 348), wxSize(16, 20));
    lowerAuto->LoadImages();
    lowerAuto->SetCheck(1);
    for (ZyEditBox* buddy : {upper, lower}) {
        buddy->SetReadOnly(true);
        buddy->SetRightAligned(true);
    }
    slider->LoadImages(3245);
    slider->SetFormat("%.2f");
    // The lower control comes first here and in SetCheckBoxes, although the upper one is created
    // first and stands above the slider.
    slider->SetBuddies(lower, upper);
    slider->SetCheckBoxes(lowerAuto, upperAuto);
    slider->SetAutomatic(true, true);
    slider->SetRange(-1, 1);
    // Both marks lie inside the range set just before: -0.4 is 30% and 0.6 is 80% of the way from
    // -1 to 1.
    slider->SetLow(-0.4f);
    slider->SetHigh(0.6f);
    // printf with "%.2f" turns -0.0001 into "-0.00", so this tick puts a tiny negative value on
    // the scale. The count passed below must match the array.
    const float ticks[] = {-1, -0.5f, -0.0001f, 0.5f, 1};
    slider->SetScaleTicks(ticks, 5);

    x = 640;
    Label("CZyDynamicTab: 20 tabs, 10 (8 chosen), 4", wxPoint(x, top));
    y = top + 22;
    const Id strips[] = {IdStrip, IdStripScrolled, IdStripFew};
    for (Id id : strips) {
        auto* strip = new CZyDynamicTab;
        strip->Create(wxRect(x, y, 300, 96), 30, this, id, false);
        // Strips of the same width get 20, 10 and 4 tabs, to compare crowded ones with one that
        // has few.
        const int count = id == IdStripFew ? 4 : id == IdStrip ? 20 : 10;
        for (int i = 1; i <= count; ++i) {
            strip->AddTab(wxString::Format("%d", i));
            strip->RecalcLayout();
        }
        // The tabs are captioned from 1 but selected from 0: index 7 is the tab "8" that the label
        // names, and index 1 is the tab "2".
        strip->SetCurSel(id == IdStripScrolled ? 7 : 1);
        y += 106;
    }

    x = 980;
    Label("CZyTab: normal, current, hover, disabled", wxPoint(x, top));
    y = top + 22;
    // the owner paints the band behind its tabs and hands each its piece
    const wxSize band(340, 4 * 30 + 30);
    wxBitmap behind(band);
    {
        // The block ends the life of this DC before the loop below selects the bitmap again;
        // wxWidgets allows a bitmap in only one memory DC at a time. The point passed on is the
        // band's place in the dialog, so the painted piece can match what lies around it.
        wxMemoryDC dc(behind);
        PaintBackground(dc, wxPoint(x, y), band);
    }
    const char* tabCaptions[] = {TextPlaceholder<res::IDS_PANE_DATA_PROPERTY>,
                                 TextPlaceholder<res::IDS_PANE_DATA_PREVIEW>,
                                 TextPlaceholder<res::IDS_PANE_DATA_LIST>, TextPlaceholder<res::IDS_NOTICE>};
    for (int i = 0; i < 4; ++i) {
        auto* tab = new CZyTab(this, IdTab1 + i, tabCaptions[i], wxPoint(x, y + 30 * i));
        tab->LoadIconImages(10, 3209, 3210, 3208);
        tab->LoadImages(3322, 3324, 3323, 3321);
        tab->SetNotify(this, 128 + i);
        wxMemoryDC dc(behind);
        // The offset repeats the tab's own distance from the top of the band: the third tab stands
        // at y + 60 and takes its piece from row 60 of the bitmap. Changing the spacing of 30
        // means changing both places and the band height.
        tab->CaptureBackground(dc, 0, 30 * i);
    }
    Get<CZyTab>(IdTab2)->SetSelected(true);
    Get<CZyTab>(IdTab4)->Disable();
    auto* small =
        new CZyTab(this, IdTabSmall, TextPlaceholder<res::IDS_INDICATOR_PRESENCE>, wxPoint(x, y + 120));
    small->LoadIconImages(2, 3209, 3210, 3208);
    small->LoadImages(3215, 3217, 3216, 3214);

    Label("MyTabCtrl", wxPoint(x, y + 160));
    auto* tabs = new MyTabCtrl(this, IdTabCtrl, wxPoint(x, y + 182), wxSize(340, 170));
    const char* pages[] = {TextPlaceholder<res::IDS_PANE_DATA_PROPERTY>,
                           TextPlaceholder<res::IDS_PANE_DATA_PREVIEW>,
                           TextPlaceholder<res::IDS_PANE_DATA_LIST>};
    for (const char* caption : pages) {
        // Pages are created as children of the inner book, not of the tab control, and then handed
        // over with their expanded caption.
        auto* page = new wxPanel(tabs->Book());
        page->SetBackgroundColour(*wxWHITE);
        auto* box = new CZyCKBox(page, wxID_ANY, TextPlaceholder<res::IDS_INDICATOR_CONNECTION>,
                                 wxPoint(12, 12), wxSize(200, 20));
        box->LoadImages();
        tabs->AddPage(page, wxString::FromUTF8(ExpandPlaceholders(caption, Texts())));
    }
    tabs->SetSelection(1);
}
// Defined here because the header only declares ListsPage and TablesPage, and the unique_ptr
// members need the complete types to delete them. Those objects go before the base class destroys
// the child windows.
GalleryDialog::~GalleryDialog() = default;

// Gives null when the current page has no such id, or when the control with that id is of another
// type. Callers outside the page's own builder have to expect that.
CZyBTButton* GalleryDialog::Button(Id id) const {
    return dynamic_cast<CZyBTButton*>(FindWindow(id));
}
CZyButton* GalleryDialog::PictureButton(Id id) const {
    return dynamic_cast<CZyButton*>(FindWindow(id));
}

// The text belongs to the dialog as a child window, so no pointer is kept.
void GalleryDialog::Label(const wxString& text, const wxPoint& pos) {
    auto* label = new wxStaticText(this, wxID_ANY, text, pos);
    label->SetForegroundColour(wxColour(0x66, 0x66, 0x66));
}

} // namespace zy
