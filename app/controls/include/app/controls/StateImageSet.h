#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <array>

namespace zy {

// The four pictures of a skinned control: normal, pressed (checked, selected), hover, disabled. An
// empty slot draws slot 0.
class StateImageSet {
public:
    enum Slot { Normal = 0, Pressed = 1, Hover = 2, Disabled = 3 };

    struct Inputs {
        bool disabled = false;
        bool selected = false; // pressed by mouse or key
        bool latched = false;
        bool hover = false;
        bool focus = false;
        bool focusShowsHover = true;
    };

    // Loads each non-zero id into its slot (0 = none, the slot stays empty).
    void Load(unsigned normal, unsigned pressed, unsigned hover, unsigned disabled);
    void LoadSlot(int slot, unsigned id);
    // Every loaded picture scaled to that size (a larger text resolution).
    void Rescale(const wxSize& size);

    bool IsLoaded(int slot) const { return m_slots[slot].loaded; }
    // Slot 0's size; 0 x 0 when slot 0 is empty.
    int Width() const;
    int Height() const;
    // Slot 0 decides for the whole set whether pictures are blended.
    bool HasAlpha() const;

    // The state's slot, then slot 0 when that slot is empty.
    int Choose(const Inputs& in) const;
    static int ChooseState(const Inputs& in);

    const wxImage& Image(int slot) const { return m_slots[slot].image; }
    const wxBitmap& Bitmap(int slot) const { return m_slots[slot].bitmap; }

private:
    struct Picture {
        wxImage image;
        wxBitmap bitmap;
        bool loaded = false;
    };
    std::array<Picture, 4> m_slots;
};

} // namespace zy
