#pragma once

#include "extlibs/res/ResourceIds.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zy {

// The string ids of the names of the fifteen colour values (in SpotColorValues order) and of the
// five statistics (maximum, minimum, average, standard deviation, minimum / maximum in percent).
inline constexpr std::array<int, 15> kColorValueNameIds{
    res::IDS_QUANTITY_X,        res::IDS_QUANTITY_Y,       res::IDS_QUANTITY_Z,     res::IDS_QUANTITY_LV,
    res::IDS_QUANTITY_SMALL_X,  res::IDS_QUANTITY_SMALL_Y, res::IDS_QUANTITY_U,     res::IDS_QUANTITY_V,
    res::IDS_QUANTITY_T,        res::IDS_QUANTITY_DUV,     res::IDS_QUANTITY_T_JIS, res::IDS_QUANTITY_DUV_JIS,
    res::IDS_QUANTITY_DOMINANT, res::IDS_QUANTITY_PURITY,  res::IDS_QUANTITY_EV};
inline constexpr std::array<int, 5> kStatisticNameIds{res::IDS_STAT_MAXIMUM, res::IDS_STAT_MINIMUM,
                                                      res::IDS_STAT_AVERAGE, res::IDS_STAT_DEVIATION,
                                                      res::IDS_STAT_RATIO};

// One block of the colour-value table dialog: every name on offer and the ordered chosen list,
// kept as the texts the chosen list box shows. Positions are list-box positions.
class ColorTableModel {
public:
    enum class Move { ToTop, Up, Down, ToBottom };
    struct OrderButtons {
        bool toTop = false, up = false, down = false, toBottom = false;
        bool operator==(const OrderButtons&) const = default;
    };

    // names: one per index; chosen: indexes in display order (an index without a name is dropped).
    ColorTableModel(std::vector<std::string> names, const std::vector<std::int16_t>& chosen);

    const std::vector<std::string>& Names() const { return m_names; }
    const std::vector<std::string>& Chosen() const { return m_chosen; }

    // Appends the names at the selected positions of the offer, in ascending position, unless the
    // chosen list holds an equal text already.
    void Add(std::vector<int> selectedOffers);
    // Deletes the selected entries of the chosen list.
    void Remove(std::vector<int> selected);
    void RemoveAll() { m_chosen.clear(); }
    // Moves the one selected entry; the entry's new position, or -1 when nothing was selected alone.
    int MoveSelected(Move move, const std::vector<int>& selected);
    // The four order buttons: enabled only with one entry selected, less those that cannot move it.
    OrderButtons OrderButtonStates(const std::vector<int>& selected) const;
    // The chosen texts as indexes, each the first index whose name equals it.
    std::vector<std::int16_t> ChosenIndexes() const;

private:
    std::vector<std::string> m_names;
    std::vector<std::string> m_chosen;
};

} // namespace zy
