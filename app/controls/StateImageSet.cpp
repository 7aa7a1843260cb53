/*
 * Loads up to four state pictures, each as an image with a matching bitmap, and picks the one for
 * a button's state. The normal picture speaks for the set: it gives the size and the alpha, and it
 * replaces a slot that did not load.
 */
#include "app/controls/StateImageSet.h"

#include "app/controls/PngResource.h"

namespace zy {

void StateImageSet::Load(unsigned normal, unsigned pressed, unsigned hover, unsigned disabled) {
    LoadSlot(Normal, normal);
    LoadSlot(Pressed, pressed);
    LoadSlot(Hover, hover);
    LoadSlot(Disabled, disabled);
}

void StateImageSet::LoadSlot(int slot, unsigned id) {
    Picture& p = m_slots[slot];
    // Emptied first, so a zero id or a failed load does not leave the old picture behind.
    p = Picture{};
    if (id == 0) return;
    LoadPngResource(p.image, id, false);
    if (!p.image.IsOk()) return;
    p.bitmap = wxBitmap(p.image);
    p.loaded = p.bitmap.IsOk();
}

void StateImageSet::Rescale(const wxSize& size) {
    for (Picture& p : m_slots) {
        if (!p.loaded || p.image.GetSize() == size) continue;
        p.image.Rescale(size.x, size.y, wxIMAGE_QUALITY_BICUBIC);
        // The bitmap does not follow changes to the image and has to be made again.
        p.bitmap = wxBitmap(p.image);
    }
}

int StateImageSet::Width() const {
    return m_slots[Normal].loaded ? m_slots[Normal].image.GetWidth() : 0;
}
int StateImageSet::Height() const {
    return m_slots[Normal].loaded ? m_slots[Normal].image.GetHeight() : 0;
}
bool StateImageSet::HasAlpha() const {
    return m_slots[Normal].loaded && m_slots[Normal].image.HasAlpha();
}

int StateImageSet::ChooseState(const Inputs& in) {
    if (in.disabled) return Disabled;
    if (in.selected || in.latched) return Pressed;
    if (in.hover || (in.focus && in.focusShowsHover)) return Hover;
    return Normal;
}

int StateImageSet::Choose(const Inputs& in) const {
    int slot = ChooseState(in);
    return m_slots[slot].loaded ? slot : Normal;
}

} // namespace zy
