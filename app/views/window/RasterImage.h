#pragma once

#include "app/views/ViewRaster.h"

#include <wx/image.h>

namespace zy {

// A view's raster as a wx image (RGB, top-down), to be shown on the window's thread.
wxImage RasterImage(const views::ViewRaster& raster);

} // namespace zy
