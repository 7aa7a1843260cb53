#pragma once

#include "app/controls/ComboLook.h"

#include <wx/image.h>
#include <wx/odcombo.h>

#include <array>
#include <functional>

namespace zy {

class ComboListPopup;

// The combo box of the program's dialogs: the list, the edit part and the selection are wx's; the
// frame and the drop button are painted from four pictures (3292 normal, 3294 focused or dropped,
// 3293 hover, 3291 disabled). A read-only box (drop-down list) paints its selected text too, or with
// item style 1 the selected line type as a sample.
class CZyCMBox : public wxOwnerDrawnComboBox {
    // the list measures and draws its items through the box's callbacks
    friend class ComboListPopup;

public:
    // Draws a line-type sample from `from` to `to`; the program binds the drawing library's
    // colour-shift operation. Without one, samples stay white.
    using LineSampleDrawer = std::function<void(wxDC& dc, const wxColour& color, int lineType,
                                                const wxPoint& from, const wxPoint& to)>;

    CZyCMBox() = default;
    ~CZyCMBox() override;
    // style: wxCB_READONLY for a drop-down list.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                const wxArrayString& items, long style);

    int LoadImages(int itemStyle);
    void SetLineSampleDrawer(LineSampleDrawer drawer) { m_drawSample = std::move(drawer); }

    // The look the box paints now.
    ComboLook::Look CurrentLook() const;
    bool IsHover() const { return m_hover; }
    int ItemStyle() const { return m_itemStyle; }
    // Item area (left of the drop button) in client pixels.
    wxRect ItemRect() const;

    // The toolkit's container rules count the list's popup window as a child that takes the focus
    // and so take it from the box once the list has been open: a drop-down list stays focusable.
    void SetCanFocus(bool canFocus) override;

protected:
    void DrawSample(wxDC& dc, const wxColour& color, int lineType, const wxRect& rect) const;

private:
    bool PointerInside() const;
    void OnPaintBox(wxPaintEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnFocusChange(wxFocusEvent& event);

    std::array<wxImage, 4> m_images;
    std::array<bool, 4> m_loaded{};
    bool m_hover = false;
    bool m_dropDownList = false;
    int m_itemStyle = 0;
    LineSampleDrawer m_drawSample;
    ComboListPopup* m_list = nullptr;
};

} // namespace zy
