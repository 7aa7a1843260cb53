#include "app/measure/window/CaptionedButton.h"

#include "app/controls/CZyBTButton.h"

namespace zy {

void PlaceCaptionedButton(CZyBTButton* button, int x, int y, int width, int rowHeight) {
    button->SetSize(x, y, width, rowHeight);
    // the pictures take their stretch from the button's width, and their height from the caption
    button->LoadImages(1, 3271, 3272, 3273, 3274);
    const int height = button->GetSize().y;
    button->Move(x, y - (height - rowHeight) / 2);
}

} // namespace zy
