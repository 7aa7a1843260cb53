/*
 * Lets the user choose which colour values and which statistics are listed, and in what order.
 * Block 0 serves the values and block 1 the statistics, each with an offer list, a chosen list and
 * seven buttons around one ColorTableModel. A button changes the model first and the chosen list
 * is then refilled from it, so a position in that list is also a position in the model. The
 * constructor fills the models, creates the controls and sets their texts before LayoutControls,
 * which works from measured sizes. TransferDataFromWindow finally reads the choice back from the
 * models.
 */
#include "app/spot/window/ColorTableSetting.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ToolkitEvent.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dc.h>
#include <wx/dcbuffer.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace zy {

namespace {

// Distances in pixels. The lists start at 17 while the white field starts at kGap = 8, which
// leaves 9 pixels of white to their left.
constexpr int kEdge = 17;
constexpr int kGap = 8;
constexpr int kButtonWidth = 100;
constexpr int kListWidth = 170;
constexpr int kFooter = 40;
// Button texts in the order add, remove, remove all, to top, up, down, to bottom.
constexpr const char* kButtonTexts[7] = {
    TextPlaceholder<res::IDS_LIST_ADD>,        TextPlaceholder<res::IDS_LIST_REMOVE>,
    TextPlaceholder<res::IDS_LIST_REMOVE_ALL>, TextPlaceholder<res::IDS_LIST_TO_TOP>,
    TextPlaceholder<res::IDS_LIST_UP>,         TextPlaceholder<res::IDS_LIST_DOWN>,
    TextPlaceholder<res::IDS_LIST_TO_BOTTOM>};

// Resolves each id through the text source, so id 111 is looked up as "{{111}}". The names keep
// the order of the ids, and the models work with positions in that order.
template <std::size_t N>
std::vector<std::string> NameTable(const std::array<int, N>& ids, const TextSource* texts) {
    std::vector<std::string> names;
    for (int id : ids)
        names.push_back(ZyDialog::ExpandPlaceholders("{{" + std::to_string(id) + "}}", texts));
    return names;
}

} // namespace

ColorTableSetting::ColorTableSetting(wxWindow* parent, const TextSource* texts,
                                     const std::vector<std::int16_t>& valueItems,
                                     const std::vector<std::int16_t>& statisticItems)
    : ZyDialog(parent, 801, TextPlaceholder<res::IDS_COLOR_TABLE_TITLE>, wxSize(600, 500), texts),
      m_valueItems(valueItems), m_statisticItems(statisticItems) {
    // Both models must be in m_blocks, values first, before CreateBlock runs: it picks its block
    // by index and fills the lists from the model.
    m_blocks.push_back(Block{ColorTableModel(NameTable(kColorValueNameIds, texts), valueItems)});
    m_blocks.push_back(Block{ColorTableModel(NameTable(kStatisticNameIds, texts), statisticItems)});
    CreateBlock(0, kIdValueLabel, TextPlaceholder<res::IDS_COLOR_TABLE_VALUES>, kIdValueOffer, kIdValueChosen,
                kFirstValueButton);
    CreateBlock(1, kIdStatisticLabel, TextPlaceholder<res::IDS_COLOR_TABLE_STATISTICS>, kIdStatisticOffer,
                kIdStatisticChosen, kFirstStatisticButton);
    // OK and Cancel as wide as the longer caption needs
    const int okWidth =
        std::max(CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_DIALOG_OK>), 100),
                 CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_DIALOG_CANCEL>), 100));
    AddButton(kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>, wxDefaultPosition, okWidth);
    AddButton(kIdCancel, TextPlaceholder<res::IDS_DIALOG_CANCEL>, wxDefaultPosition, okWidth);
    FindWindow(kIdOk)->MoveBeforeInTabOrder(FindWindow(kIdCancel));
    ApplyTexts();
    // Needs the finished buttons and label texts, because it takes their sizes as they are now.
    LayoutControls();
    for (int block = 0; block < 2; ++block)
        UpdateOrderButtons(block);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        PaintBackground(dc, wxPoint(0, 0), GetClientSize());
    });
    CentreOnParent();
}

// The controls are created from left to right (offer list, three buttons, chosen list, four order
// buttons), since the Tab key follows the order of creation.
void ColorTableSetting::CreateBlock(int block, int labelId, const char* label, int offerId, int chosenId,
                                    int firstButton) {
    Block& b = m_blocks[std::size_t(block)];
    m_labels[std::size_t(block)] = new wxStaticText(this, labelId, label);
    b.offer = new wxListBox(this, offerId, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED);
    for (const std::string& name : b.model.Names())
        b.offer->Append(wxString::FromUTF8(name));
    // the seven buttons of a block as wide as the longest caption needs, so their columns stay straight
    int width = kButtonWidth;
    for (const char* text : kButtonTexts)
        width = std::max(width, CaptionedButtonWidth(this, Expanded(text), kButtonWidth));
    for (int i = 0; i < 3; ++i)
        b.buttons[std::size_t(i)] = AddButton(firstButton + i, kButtonTexts[i], wxDefaultPosition, width);
    b.chosen = new wxListBox(this, chosenId, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED);
    for (int i = 3; i < 7; ++i)
        b.buttons[std::size_t(i)] = AddButton(firstButton + i, kButtonTexts[i], wxDefaultPosition, width);
    ShowChosen(block, -1);
    // block and i are captured by value, so each handler keeps its own pair after the loop and
    // this call have ended.
    for (int i = 0; i < 7; ++i)
        Bind(
            wxEVT_BUTTON, [this, block, i](wxCommandEvent&) { OnButton(block, i); }, firstButton + i);
    // The toolkit's list turns Return into a double click and keeps the key from the dialog: Return
    // presses OK here as from every other control of the dialog; a real double click in the offer
    // list adds.
    for (wxListBox* list : {b.offer, b.chosen})
        list->Bind(wxEVT_LISTBOX_DCLICK, [this, block, offer = list == b.offer](wxCommandEvent&) {
            // A real double click in the chosen list does nothing.
            if (HandlingKeyPress())
                PressOk();
            else if (offer)
                OnButton(block, 0);
        });
    // wxWidgets sends this event for the user's clicks but not for SetSelection or Clear, so
    // OnButton has to update the order buttons itself after refilling the list.
    Bind(
        wxEVT_LISTBOX, [this, block](wxCommandEvent&) { UpdateOrderButtons(block); }, chosenId);
}

void ColorTableSetting::LayoutControls() {
    // a GTK list row: the text and its padding
    const int rowHeight = m_blocks[0].offer->GetCharHeight() + 6;
    // The buttons keep the size their captions gave them (taller and wider at a larger font); the
    // rows of buttons 8 pixels apart.
    const wxSize button = m_blocks[0].buttons[0]->GetSize();
    const wxSize okButton = FindWindow(kIdOk)->GetSize();
    // Distance from one button's top to the next: a 24 pixel button gives 24 + 8 = 32, a 30 pixel
    // one gives 38.
    const int pitch = std::max(32, button.y + kGap);
    // The offer lists show every name; the chosen lists are as high, and never lower than the
    // four order buttons.
    const int orderHeight = 3 * pitch + button.y;
    int top = kEdge;
    int right = 0;
    for (std::size_t block = 0; block < 2; ++block) {
        Block& b = m_blocks[block];
        wxWindow* label = m_labels[block];
        const wxSize labelSize = label->GetBestSize();
        label->SetSize(kEdge, top, labelSize.x, labelSize.y);
        const int listTop = top + labelSize.y + 4;
        // With ten names and rows of 20 pixels the list is 10 * 20 + 6 = 206 high; with three
        // names it would be 66, so the order buttons decide (120 for 24 pixel buttons).
        const int listHeight = std::max(orderHeight, int(b.model.Names().size()) * rowHeight + 6);
        b.offer->SetSize(kEdge, listTop, kListWidth, listHeight);
        int x = kEdge + kListWidth + kGap;
        // Remove all stands apart from the other two: at a pitch of 32 the tops are 0, 32 and 88
        // instead of 64. It still ends 8 pixels above the bottom of the last order button, so it
        // stays beside the list.
        const int offsets[3] = {0, pitch, 3 * pitch - kGap};
        for (int i = 0; i < 3; ++i)
            b.buttons[std::size_t(i)]->SetSize(x, listTop + offsets[i], button.x, button.y);
        x += button.x + kGap;
        b.chosen->SetSize(x, listTop, kListWidth, listHeight);
        x += kListWidth + kGap;
        for (int i = 3; i < 7; ++i)
            b.buttons[std::size_t(i)]->SetSize(x, listTop + (i - 3) * pitch, button.x, button.y);
        right = x + button.x;
        top = listTop + listHeight + 2 * kGap;
    }
    // Wide enough for the columns and also for OK and Cancel with 24 pixels between them, in case
    // long captions make those two the wider part.
    const int width = std::max(right + kEdge, 2 * okButton.x + 24 + 2 * kGap);
    // Kept in a member because PaintBackground ends the white field at this height above the
    // bottom edge. A 36 pixel OK button gives 52 instead of 40.
    m_footer = std::max(kFooter, okButton.y + 2 * kGap);
    // The last block added two gaps to top for a block that does not follow; they are taken off
    // again before the lower edge is added.
    const int height = top - 2 * kGap + kEdge + m_footer;
    const int buttonTop = height - kGap - okButton.y;
    FindWindow(kIdCancel)->SetSize(width - kGap - okButton.x, buttonTop, okButton.x, okButton.y);
    FindWindow(kIdOk)->SetSize(width - kGap - 2 * okButton.x - 24, buttonTop, okButton.x, okButton.y);
    SetClientSize(width, height);
}

std::vector<int> ColorTableSetting::Selections(const wxListBox* list) {
    wxArrayInt chosen;
    list->GetSelections(chosen);
    return std::vector<int>(chosen.begin(), chosen.end());
}

// Refills the list from the model, which drops the selection. A selected of -1, or one past the
// end, leaves nothing selected.
void ColorTableSetting::ShowChosen(int block, int selected) {
    Block& b = m_blocks[std::size_t(block)];
    b.chosen->Clear();
    for (const std::string& name : b.model.Chosen())
        b.chosen->Append(wxString::FromUTF8(name));
    if (selected >= 0 && selected < int(b.chosen->GetCount())) b.chosen->SetSelection(selected);
}

void ColorTableSetting::OnButton(int block, int index) {
    Block& b = m_blocks[std::size_t(block)];
    // Read before the switch, because ShowChosen clears the list and the selection with it.
    const std::vector<int> selected = Selections(b.chosen);
    int select = -1;
    switch (index) {
    case 0: {
        b.model.Add(Selections(b.offer));
        // the chosen list keeps its selection; entries are only appended
        ShowChosen(block, -1);
        for (int s : selected)
            b.chosen->SetSelection(s);
        break;
    }
    case 1:
        b.model.Remove(selected);
        ShowChosen(block, -1);
        break;
    case 2:
        b.model.RemoveAll();
        ShowChosen(block, -1);
        break;
    default: {
        // In the order of buttons 3 to 6, so index 5 takes kMoves[2], Down. A new order button
        // needs its place both here and in kButtonTexts.
        static constexpr ColorTableModel::Move kMoves[4] = {
            ColorTableModel::Move::ToTop, ColorTableModel::Move::Up, ColorTableModel::Move::Down,
            ColorTableModel::Move::ToBottom};
        select = b.model.MoveSelected(kMoves[index - 3], selected);
        // A negative result leaves the list, its selection and the button states as they are.
        if (select < 0) return;
        ShowChosen(block, select);
        break;
    }
    }
    UpdateOrderButtons(block);
}

// Sends OK the same event a mouse click would, so its usual handlers run. A disabled OK button
// ignores Return too.
void ColorTableSetting::PressOk() {
    wxWindow* ok = FindWindow(kIdOk);
    if (ok == nullptr || !ok->IsEnabled()) return;
    wxCommandEvent click(wxEVT_BUTTON, kIdOk);
    click.SetEventObject(ok);
    ok->ProcessWindowEvent(click);
}

void ColorTableSetting::UpdateOrderButtons(int block) {
    Block& b = m_blocks[std::size_t(block)];
    // The states depend on the selection as well as on the entries, so this must follow each
    // change of either.
    const ColorTableModel::OrderButtons states = b.model.OrderButtonStates(Selections(b.chosen));
    b.buttons[3]->Enable(states.toTop);
    b.buttons[4]->Enable(states.up);
    b.buttons[5]->Enable(states.down);
    b.buttons[6]->Enable(states.toBottom);
}

// Until this runs the buttons have changed only the models, and the item members still hold what
// the dialog was opened with.
bool ColorTableSetting::TransferDataFromWindow() {
    m_valueItems = m_blocks[0].model.ChosenIndexes();
    m_statisticItems = m_blocks[1].model.ChosenIndexes();
    return true;
}

void ColorTableSetting::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    // the white field behind the lists, above the buttons' band
    const wxSize client = GetClientSize();
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99)));
    dc.SetBrush(*wxWHITE_BRUSH);
    // offset is the dialog position that lies at the origin of dc, so it is subtracted from the
    // corner. The height makes the field end at client.y - m_footer, just above the band of OK and
    // Cancel.
    dc.DrawRectangle(kGap - offset.x, kGap - offset.y, client.x - 2 * kGap, client.y - kGap - m_footer);
}

} // namespace zy
