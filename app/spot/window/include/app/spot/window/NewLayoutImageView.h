#pragma once

#include "app/spot/window/SpotImageView.h"

#include <string>

namespace zy {

class TextSource;

// The square preview of the new-layout dialog: the one range being laid out with the grid's spots,
// the block the spots fill, and the four margins as dimension arrows with their captions.
class NewLayoutImageView : public SpotImageView {
public:
    NewLayoutImageView(wxWindow* parent, wxWindowID id, const views::DrawingLibrary* drawing,
                       const TextSource* texts);

    PixelRect m_blockRect{}; // image pixels, exclusive
    int m_marginsToCentres = 0;
    int m_rowCount = 3;
    int m_columnCount = 3;

protected:
    void DrawImage(wxDC& dc) override;

private:
    std::string Text(unsigned id) const;
    const TextSource* m_texts;
};

} // namespace zy
