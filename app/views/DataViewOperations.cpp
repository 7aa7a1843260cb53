/*
 * Brings loaded data and numbered commands to the image, panel and toolbar objects held in
 * m_services. LoadCurrentData rebuilds the view from one DataFile in a fixed order, and
 * RunObservationCommand passes an operation number to RunOperation, which turns it into calls on
 * those objects, and reports failures. They share m_settings: the spots built at loading are the
 * ones that limit changes and exports go through later. Steps return int codes, and in most
 * sequences the first nonzero code ends the work.
 */
#include "app/views/DataViewOperations.h"

#include "app/core/DataIlluminance.h"

#include "app/core/ColorImage.h"
#include "app/core/DataFile.h"
#include "app/core/EvalRangePixels.h"
#include "app/core/ValueFormat.h"
#include "app/views/ObservationCommand.h"
#include "app/views/ObservationPanel.h"

#include <algorithm>
#include <cmath>

namespace zy {

// Converts the scroll position when the image size changes. If both last sizes are -1 there was no
// earlier load and the position is scaled by m / n: 101 with m = 490 and n = 980 is 50.5 and
// rounds to 51. Otherwise it goes through full-size pixels: 50 with last sizes 980 and 490 is 100,
// which stays 100 when n and m are both 980. Adding 0.5 before floor rounds halves upwards. Sizes
// that would divide by zero leave the position alone.
void ConvertScrollOrigin(std::int32_t& x, std::int32_t& y, int lastN, int lastM, int n, int m) {
    if (lastN == -1 && lastM == -1) {
        if (m == 980 || n <= 0) return;
        for (std::int32_t* v : {&x, &y})
            *v = static_cast<std::int32_t>(std::floor(double(*v) * m / n + 0.5));
        return;
    }
    if (n == lastN && m == lastM) return;
    if (lastM <= 0 || n <= 0) return;
    for (std::int32_t* v : {&x, &y}) {
        // The value in the stored planes' pixels is rounded to single precision first.
        const float full = static_cast<float>(double(*v) * lastN / lastM);
        *v = static_cast<std::int32_t>(std::floor(double(full) * (double(m) / n) + 0.5));
    }
}

// Numbers the ranges from 1 in their stored order and marks each as checked. LoadCurrentData gives
// the image regions the same numbers as tags, which is how limits find their region later.
std::vector<SpotEntry> BuildSpotEntries(const EvaluationCondition& condition, int m) {
    std::vector<SpotEntry> entries;
    const EvalRangeDef& def = condition.rangeDef;
    // Limiting happens in int before the value is narrowed to 16 bits, so with m = 490 a right
    // edge of 40000 becomes 489 instead of wrapping to a negative number. The inner maximum keeps
    // the upper bound from falling below 0, which std::clamp does not allow.
    const auto clamp = [m](int v) { return static_cast<std::int16_t>(std::clamp(v, 0, std::max(m - 1, 0))); };
    for (std::size_t i = 0; i < def.ranges.size(); ++i) {
        const tagEvalRangeRect r = RangeToImagePixels(def.ranges[i], def.rangeMode, m);
        SpotEntry entry;
        entry.number = static_cast<std::int32_t>(i + 1);
        entry.left = clamp(r.left);
        entry.top = clamp(r.top);
        entry.right = clamp(r.right);
        entry.bottom = clamp(r.bottom);
        entry.checked = 1;
        entries.push_back(entry);
    }
    return entries;
}

int IlluminanceUnitFor(std::optional<int> brightness) {
    return DataIlluminance::UnitFor(brightness);
}

bool AcceptIlluminanceFactor(float factor) {
    return DataIlluminance::AcceptsFactor(factor);
}

// Returns 4 when an object or plane data is missing, 7 for unusable sizes, otherwise the code of
// the step that failed. A nonzero keepSpotResults keeps the evaluated spots and skips their
// evaluation. The settings keep a pointer into the data's planes, so the data must live as long as
// it is shown.
int DataViewOperations::LoadCurrentData(DataFile* data, int rebuildColumns, int keepSpotResults) {
    ObservationPanel* panel = m_services.panel;
    ColorImage* image = m_services.image;
    if (panel != nullptr) panel->SetSuppressStore(true);
    // A destructor ends the suppression because the function has many early returns; without it a
    // failed step would leave storing switched off.
    struct ClearSuppress {
        ObservationPanel* panel;
        ~ClearSuppress() {
            if (panel != nullptr) panel->SetSuppressStore(false);
        }
    } clearOnExit{panel};

    // Old buffers and spots go before the checks, so a load that is refused leaves no spots
    // behind.
    if (image != nullptr) image->FreeBuffers(keepSpotResults);
    m_settings.spots.clear();
    if (data == nullptr || image == nullptr || panel == nullptr) return 4;
    if (data->working.size() < 3 * DataRecord::kPlaneValues) return 4;
    m_settings.planes = data->working.data();

    const int n = data->size;
    const int m = data->dataSettings.dataSize;
    // Refused data change nothing: the sizes of data never shown must not steer the next load.
    if (n < m || m <= 0) return 7;
    // Must run before m_lastN and m_lastM are overwritten, since it needs the old and the new
    // sizes together.
    ConvertScrollOrigin(m_settings.originX, m_settings.originY, m_lastN, m_lastM, n, m);
    m_lastN = n;
    m_lastM = m;
    m_acceptedN = n;
    m_acceptedM = m;

    m_settings.spots = BuildSpotEntries(data->evaluationCondition, m);

    // The factor of the previous load goes in and the resulting one is stored back, so it carries
    // over from one data set to the next.
    const DataIlluminance illuminance =
        DataIlluminance::Of(m_services.brightness, data->dataSettings.reflectance, m_evFactor);
    m_unit = illuminance.unit;
    m_evFactor = illuminance.factor;
    image->SetIlluminance(m_unit, m_evFactor);

    if (int code =
            image->SetXyzPlanes(m, m, data->WorkingPlane(0), data->WorkingPlane(1), data->WorkingPlane(2));
        code != 0)
        return code;
    panel->ClearDragRect();
    // The width is read from the image only after the new planes are set, so the bitmap gets the
    // new size.
    if (int code = panel->CreateImageBitmap(image->Width()); code != 0) return code;
    // The scale is divided as float: 490 / 980 gives 0.5, where an integer division would give 0.
    if (keepSpotResults == 0) {
        const EvaluationCondition& condition = data->evaluationCondition;
        if (int code = image->EvaluateSpots(&condition.spotLayout, &condition.rangeDef,
                                            &condition.advancedSettings, float(m) / float(n));
            code != 0)
            return code;
    }
    if (int code = image->SetDisplayQuantity(m_settings.quantity); code != 0) return code;
    for (std::size_t i = 0; i < m_settings.spots.size(); ++i) {
        const SpotEntry& spot = m_settings.spots[i];
        ColorImage::ImageRegion region;
        // Equals the entry's number from BuildSpotEntries, so the calls with spot.number below
        // reach this region.
        region.tag = static_cast<std::int32_t>(i + 1);
        region.left = spot.left;
        region.top = spot.top;
        region.right = spot.right;
        region.bottom = spot.bottom;
        region.automaticUpper = 1;
        region.automaticLower = 1;
        if (int code = image->AddRegion(region); code != 0) return code;
    }
    // The limits the project keeps hold for its regions from the first picture on, as after the
    // graph settings: a fixed limit is not lost to the regions' automatic ones at opening.
    for (const SpotEntry& spot : m_settings.spots) {
        if (spot.checked == 0) continue;
        // The mode is set before the limits, as in RegionLimitsChanged. The codes of these calls
        // do not stop the load.
        image->SetRegionLimitModes(spot.number, m_settings.upperLimitAutomatic != 0 ? 1 : 0,
                                   m_settings.lowerLimitAutomatic != 0 ? 1 : 0);
        image->SetRegionLimits(spot.number, ColorImage::Limits{m_settings.upperLimit, m_settings.lowerLimit});
    }
    if (m_settings.viewMode == 2) image->SetSpotResultsShown(1);
    DisplaySettingsRef ref{&m_settings, n, m, nullptr};
    if (int code = UpdateMarkDisplayPositions(ref); code != 0) return code;

    // The steps run in the listed order and the first nonzero code ends the load, so later parts
    // of the panel are not filled after a failure.
    for (auto step : std::initializer_list<std::function<int()>>{
             [&] { return panel->UpdateScaleRange(3); },
             [&] { return panel->CreatePaletteButtons(m_settings.tones); },
             [&] { return panel->SyncColorBar(); }, [&] { return panel->RebuildImage(); },
             [&] { return panel->FillSpotList(1); }, [&] { return panel->BuildSpotTabs(); },
             [&] { return panel->FillSpotResultList(rebuildColumns); }})
        if (int code = step(); code != 0) return code;
    if (m_settings.viewMode == 1)
        if (int code = panel->UpdateCrossSections(); code != 0) return code;
    // The planes are passed in every view mode; only drawing the diagram depends on mode 3.
    if (int code = panel->SetChromaticityPlanes(*image); code != 0) return code;
    if (m_settings.viewMode == 3)
        if (int code = panel->UpdateChromaticityDiagram(); code != 0) return code;
    if (m_services.toolbar != nullptr) m_services.toolbar->UpdateEnabling(true);

    int result = 0;
    if (panel->HasImageWindow()) {
        // A failure in this chain only skips the extra refresh and does not fail the load. The
        // code that counts here is the one from PublishVisibleRect, and the panel parts are shown
        // only if it is 0.
        if (m_settings.regionMode == 2 && panel->UpdateScaleRange(2) == 0 &&
            panel->InvalidateScaleArea() == 0 && panel->UpdateScaleEditState() == 0)
            panel->RefreshImage();
        panel->RepaintImage();
        result = panel->PublishVisibleRect();
    }
    if (result == 0) panel->ShowPanelParts(kShowWindowShow);
    return result;
}

// Numbers outside 0 to 31 are ignored and count as success. Code 6 is returned like the others but
// shows no error message.
int DataViewOperations::RunObservationCommand(int operation, long value) {
    if (operation < 0 || operation > 31) return 0;
    const int code = RunOperation(operation, value);
    if (code != 0 && code != 6 && m_services.showError) m_services.showError(code);
    return code;
}

// Applies the limits in m_settings to every checked region and then redraws what depends on them.
// A nonzero value is passed on to UpdateScaleRange; 0 leaves the scale as it is.
int DataViewOperations::RegionLimitsChanged(long value) {
    ColorImage* image = m_services.image;
    ObservationPanel* panel = m_services.panel;
    if (image == nullptr || panel == nullptr) return 4;
    const ViewDisplaySettings& s = m_settings;
    for (const SpotEntry& spot : s.spots) {
        if (spot.checked == 0) continue;
        if (int code = image->SetRegionLimitModes(spot.number, s.upperLimitAutomatic != 0 ? 1 : 0,
                                                  s.lowerLimitAutomatic != 0 ? 1 : 0);
            code != 0)
            return code;
    }
    // Unlike the modes above, one failing region does not stop the rest: all checked regions are
    // tried and the first error is returned afterwards, before anything is redrawn.
    int limitsCode = 0;
    for (const SpotEntry& spot : s.spots) {
        if (spot.checked == 0) continue;
        if (int code = image->SetRegionLimits(spot.number, ColorImage::Limits{s.upperLimit, s.lowerLimit});
            code != 0 && limitsCode == 0)
            limitsCode = code;
    }
    if (limitsCode != 0) return limitsCode;
    if (value != 0)
        if (int code = panel->UpdateScaleRange(static_cast<int>(value)); code != 0) return code;
    if (panel->HasImageWindow()) {
        if (int code = panel->RebuildImage(); code != 0) return code;
        if (int code = panel->FillSpotList(0); code != 0) return code;
    }
    if (int code = panel->RebuildPalette(); code != 0) return code;
    if (int code = panel->UpdateCrossSections(); code != 0) return code;
    return panel->InvalidateCrossSections();
}

// Collects a request for the visible area, the range statistics or the spot results and passes it
// to the exportText service; without that service the result is 5. The kinds 0, 1 and 3 are the
// numbers BuildExportText uses for grid, statistics and spots.
int DataViewOperations::ExportText(int operation) {
    ColorImage* image = m_services.image;
    ObservationPanel* panel = m_services.panel;
    if (image == nullptr || panel == nullptr) return 4;
    DataTextRequest request;
    if (operation == OBS_EXPORT_VISIBLE_AREA) {
        PixelRect visible{};
        if (int code = panel->GetVisibleImageRect(visible); code != 0) return code;
        request.kind = 0;
        // The visible area is right and bottom exclusive; exported rectangles are inclusive.
        request.rects.push_back({visible.left, visible.top, visible.right - 1, visible.bottom - 1});
    } else {
        request.kind = operation == OBS_EXPORT_RANGE_STATISTICS ? 1 : 3;
        for (const SpotEntry& spot : m_settings.spots) {
            if (spot.checked == 0) continue;
            // Range corners are already inclusive, so nothing is subtracted here. Rectangles,
            // entries and statistics are added together and match by index.
            const PixelRect rect{spot.left, spot.top, spot.right, spot.bottom};
            request.rects.push_back(rect);
            request.entries.push_back(spot);
            if (operation == OBS_EXPORT_RANGE_STATISTICS) {
                ColorImage::RectStatistics s{};
                image->GetRectStatistics(rect, s);
                request.statistics.push_back({s.maximum, s.minimum, s.mean, s.deviation});
            }
        }
    }
    request.decimals =
        QuantityDecimals(static_cast<unsigned>(image->DisplayedQuantity()), m_services.outputSettings);
    if (!m_services.exportText) return 5;
    return m_services.exportText(request);
}

// Runs one operation. The checks before the switch make sure that the object each operation mainly
// works on exists, so the cases use panel or toolbar directly; a case that needs a further object
// tests it itself.
int DataViewOperations::RunOperation(int operation, long value) {
    ObservationPanel* panel = m_services.panel;
    ObservationToolbar* toolbar = m_services.toolbar;
    ColorImage* image = m_services.image;
    // Operations 21, 25 and 31 never fail, and 25 needs nothing but the toolbar.
    if (operation == OBS_UNUSED_21) return 0;
    if (operation == OBS_TOOL_RELEASED) {
        if (toolbar != nullptr) toolbar->ReleaseTools();
        return 0;
    }
    if (operation == OBS_REPAINT_PANEL) {
        if (panel != nullptr) panel->RepaintPanel();
        return 0;
    }
    const bool toolbarOperation = operation == OBS_SYNC_TOGGLE_BUTTONS || operation == OBS_ENABLE_TOOLBAR ||
                                  operation == OBS_TOGGLE_ZOOM_TARGET ||
                                  operation == OBS_FOCUS_TOOLBAR_NEXT ||
                                  operation == OBS_FOCUS_TOOLBAR_PREVIOUS;
    // Only the object that is needed is required: toolbar operations work without a panel, and
    // panel operations without a toolbar.
    if (toolbarOperation && toolbar == nullptr) return 5;
    if (!toolbarOperation && panel == nullptr) return 5;

    // Runs the steps in order and returns the first nonzero code. Calls without a result are
    // wrapped in lambdas that return 0 so they can take their place in the order.
    const auto chain = [](std::initializer_list<std::function<int()>> steps) {
        for (const auto& step : steps)
            if (int code = step(); code != 0) return code;
        return 0;
    };
    switch (operation) {
    case OBS_IMAGE_ZOOM_100: {
        if (toolbar == nullptr) return 5;
        const int code =
            chain({[&] { return toolbar->DoAction(0); }, [&] { return panel->SetImageZoom100(); },
                   [&] {
                       toolbar->UpdateEnabling(true);
                       return 0;
                   },
                   [&] { return panel->OnViewAreaChanged(); }, [&] { return panel->UpdateCrossSections(); },
                   [&] {
                       return m_settings.viewMode == 3 && m_settings.regionMode == 2
                                  ? panel->UpdateChromaticityDiagram()
                                  : 0;
                   }});
        // Repaints even when a step failed, because earlier steps may already have changed the
        // zoom.
        panel->RepaintPanel();
        return code;
    }
    case OBS_INVALIDATE_MARGINS:
        return panel->InvalidateImageMargins();
    case OBS_REPAINT_IMAGE:
        panel->RepaintImage();
        return 0;
    case OBS_QUANTITY_CHANGED:
        if (image == nullptr) return 4;
        // The quantity is switched first so that the statistics, scale, palette and lists after it
        // work with the new one.
        return chain({[&] { return image->SetDisplayQuantity(m_settings.quantity); },
                      [&] {
                          image->UpdateRegionStatistics();
                          return 0;
                      },
                      [&] { return panel->UpdateScaleRange(0); }, [&] { return panel->RefreshImage(); },
                      [&] { return panel->RebuildPalette(); }, [&] { return panel->UpdateCrossSections(); },
                      [&] { return panel->FillSpotList(0); }});
    case OBS_COPY_VIEW:
        return panel->CopyViewToClipboard(0);
    case OBS_REGION_LIMITS_CHANGED:
        return RegionLimitsChanged(value);
    case OBS_REBUILD_PALETTE:
        return panel->RebuildPalette();
    case OBS_REGION_MODE_CHANGED:
        return chain({[&] { return panel->ApplyRegionMode(); },
                      [&] {
                          // Storing is suppressed unless a toolbar exists and its
                          // RegionModeChanged returns true. It is switched on again before the
                          // code is returned, so a failed scale update does not leave it off.
                          const bool suppress = toolbar == nullptr || !toolbar->RegionModeChanged();
                          if (suppress) panel->SetSuppressStore(true);
                          const int code = panel->UpdateScaleRange(0);
                          if (suppress) panel->SetSuppressStore(false);
                          return code;
                      },
                      [&] { return panel->RefreshImage(); }, [&] { return panel->RebuildPalette(); },
                      [&] { return panel->UpdateCrossSections(); },
                      [&] { return panel->InvalidateCrossSections(); },
                      [&] { return panel->UpdateChromaticityDiagram(); },
                      [&] { return panel->ShowPanelParts(kShowWindowShow); }});
    case OBS_REFILL_SPOT_LIST:
        return panel->FillSpotList(0);
    // These three leave the work to the panel, while the next three build their request in
    // ExportText.
    case OBS_EXPORT_WHOLE_IMAGE:
        return panel->ExportValues(0);
    case OBS_EXPORT_RANGES:
        return panel->ExportValues(1);
    case OBS_EXPORT_CROSS_SECTIONS:
        return panel->ExportValues(4);
    case OBS_EXPORT_VISIBLE_AREA:
    case OBS_EXPORT_RANGE_STATISTICS:
    case OBS_EXPORT_SPOT_RESULTS:
        return ExportText(operation);
    case OBS_LAYOUT_CROSS_SECTIONS:
        return chain(
            {[&] { return panel->LayoutCrossSections(); }, [&] { return panel->UpdateCrossSections(); }});
    case OBS_CHROMATICITY_VISIBILITY:
        return panel->UpdateChromaticityVisibility();
    case OBS_REBUILD_CONTOURS: {
        // The image is repainted whatever the result, whereas OBS_CHROMATICITY_ZOOM_100 repaints
        // only after success.
        const int code = panel->RebuildContours();
        panel->RepaintImage();
        return code;
    }
    case OBS_SHOW_PANEL_PARTS:
        return panel->ShowPanelParts(static_cast<int>(value));
    case OBS_ENABLE_TOOLBAR:
        toolbar->UpdateEnabling(value != 0);
        return 0;
    case OBS_CHROMATICITY_ZOOM_100: {
        const int code = panel->SetDiagramZoom100();
        if (code == 0) panel->RepaintPanel();
        return code;
    }
    case OBS_SYNC_TOGGLE_BUTTONS:
        toolbar->SyncToggleLooks();
        return 0;
    case OBS_REFRESH_CONTOURS:
        return panel->RefreshContours();
    case OBS_TOOL_CHANGED:
        return chain({[&] { return panel->UpdateChromaticityDiagram(); },
                      [&] { return panel->ClearMarkSelection(); }});
    case OBS_TOGGLE_ZOOM_TARGET:
        return toolbar->DoAction(17);
    case OBS_FOCUS_TOOLBAR_NEXT:
        return toolbar->MoveFocus(false);
    case OBS_FOCUS_TOOLBAR_PREVIOUS:
        return toolbar->MoveFocus(true);
    case OBS_FOCUS_PANEL_NEXT:
        return panel->MoveFocus(false);
    case OBS_FOCUS_PANEL_PREVIOUS:
        return panel->MoveFocus(true);
    // A number within 0 to 31 that has no case does nothing and counts as success.
    default:
        return 0;
    }
}

} // namespace zy
