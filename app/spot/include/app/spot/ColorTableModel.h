#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zy {

// The string ids of the names of the fifteen colour values (in SpotColorValues order) and of the
// five statistics (maximum, minimum, average, standard deviation, minimum / maximum in percent).
inline constexpr std::array<int, 15> kColorValueNameIds{294, 295, 296, 283, 284, 285, 289, 292,
                                                        287, 290, 288, 291, 293, 286, 282};
inline constexpr std::array<int, 5> kStatisticNameIds{583, 584, 63, 64, 65};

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
