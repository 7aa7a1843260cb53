#pragma once

#include "app/controls/DialogControlColors.h"
#include "app/controls/ZyDialog.h"
#include "app/spot/ColorTableModel.h"

#include <cstdint>
#include <vector>

class wxListBox;

namespace zy {

class CZyBTButton;

// The colour-value table dialog: which colour values the spot result page shows as columns and
// which statistics as rows, each an ordered list chosen from the names on offer.
class ColorTableSetting : public ZyDialog, public SharedControlColors {
public:
    enum : int {
        kIdValueOffer = 812,
        kIdValueChosen = 821,
        kIdStatisticOffer = 375,
        kIdStatisticChosen = 813,
        kIdValueLabel = 822,
        kIdStatisticLabel = 830,
        kFirstValueButton = 814,     // add, remove, remove all, to top, up, down, to bottom
        kFirstStatisticButton = 823, // likewise
    };

    ColorTableSetting(wxWindow* parent, const TextSource* texts, const std::vector<std::int16_t>& valueItems,
                      const std::vector<std::int16_t>& statisticItems);

    // After OK: the chosen lists as indexes.
    const std::vector<std::int16_t>& ValueItems() const { return m_valueItems; }
    const std::vector<std::int16_t>& StatisticItems() const { return m_statisticItems; }

    wxListBox* Offer(int block) const { return m_blocks[block].offer; }
    wxListBox* Chosen(int block) const { return m_blocks[block].chosen; }
    CZyBTButton* Button(int block, int index) const { return m_blocks[block].buttons[std::size_t(index)]; }

    bool TransferDataFromWindow() override;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    struct Block {
        ColorTableModel model;
        wxListBox* offer = nullptr;
        wxListBox* chosen = nullptr;
        std::array<CZyBTButton*, 7> buttons{};
    };

    void CreateBlock(int block, int labelId, const char* label, int offerId, int chosenId, int firstButton);
    void LayoutControls();
    void OnButton(int block, int index);
    void ShowChosen(int block, int selected);
    void UpdateOrderButtons(int block);
    // OK as its click would press it (Return in a list).
    void PressOk();
    static std::vector<int> Selections(const wxListBox* list);

    std::vector<Block> m_blocks;
    std::array<wxWindow*, 2> m_labels{};
    std::vector<std::int16_t> m_valueItems;
    std::vector<std::int16_t> m_statisticItems;
    // the band of OK and Cancel below the white field (higher with a larger font)
    int m_footer = 40;
};

} // namespace zy
