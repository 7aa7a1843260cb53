#pragma once

#include "app/spot/window/SpotImageView.h"

namespace zy {

// The image of the spot result page: ranges and spots, each range numbered "(n)" beside its
// top-right corner, the range whose results are listed in the highlight colour; a click picks a range.
class SpotResultImageView : public SpotImageView {
public:
    SpotResultImageView(wxWindow* parent, wxWindowID id, const views::DrawingLibrary* drawing);

    int m_currentRange = 0;

protected:
    void DrawImage(wxDC& dc) override;
};

} // namespace zy
