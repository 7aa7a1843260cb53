#pragma once

#include "app/core/DataOutputSettings.h"
#include "app/views/ViewDisplaySettings.h"

#include "shared/PixelRect.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace zy {

class ColorImage;
class DataFile;
struct EvaluationCondition;
class ObservationPanel;
class ObservationToolbar;

// The scroll origin of the image (pixels of the measured side) for data of loaded side n and
// measured side m, after data of sides lastN and lastM (-1 and -1: nothing shown yet).
void ConvertScrollOrigin(std::int32_t& x, std::int32_t& y, int lastN, int lastM, int n, int m);
// One checked spot entry per evaluation range, in data pixels of side m, numbered from 1.
std::vector<SpotEntry> BuildSpotEntries(const EvaluationCondition& condition, int m);
// The illuminance unit of the colour library: 1 (lx) when Brightness is 0, else 0; 0 without settings.
int IlluminanceUnitFor(std::optional<int> brightness);
// Whether a data's illuminance factor replaces the colour image's one (0.01 ... 100).
bool AcceptIlluminanceFactor(float factor);

// A text export of the view: rectangles in data pixels with their entries and statistics.
struct DataTextRequest {
    int kind = 0; // 0 rectangles, 1 rectangles with statistics, 3 spots
    std::vector<PixelRect> rects;
    std::vector<SpotEntry> entries;
    std::vector<std::array<float, 4>> statistics; // maximum, minimum, mean, deviation
    int decimals = 2;
};
using DataTextExporter = std::function<int(const DataTextRequest&)>;

// What a data view does with the project's current data: the load into the colour image and the
// panel, and the table of observation operations. Windows come in through the panel and toolbar
// interfaces, so both run headless in tests.
class DataViewOperations {
public:
    struct Services {
        ColorImage* image = nullptr;
        ObservationPanel* panel = nullptr;
        ObservationToolbar* toolbar = nullptr;
        DataTextExporter exportText;
        std::optional<int> brightness; // the application's Brightness; none without settings
        DataOutputSettings outputSettings;
        std::function<void(int code)> showError; // the error box; never called with 0 or 6
    };

    explicit DataViewOperations(ViewDisplaySettings& settings) : m_settings(settings) {}
    void SetServices(Services services) { m_services = std::move(services); }
    Services& GetServices() { return m_services; }

    // 0, 4 without data, 7 when the loaded side is below the measured side, else the first failing
    // step's code.
    int LoadCurrentData(DataFile* data, int rebuildColumns, int keepSpotResults);
    // The observation table; the first failure goes to the error box. Returns that code (the
    // window's handler answers 0 whatever it is).
    int RunObservationCommand(int operation, long value);

    int LastN() const { return m_lastN; }
    int LastM() const { return m_lastM; }
    int AcceptedN() const { return m_acceptedN; }
    int AcceptedM() const { return m_acceptedM; }
    float IlluminanceFactor() const { return m_evFactor; }
    int IlluminanceUnit() const { return m_unit; }
    void ResetShownSizes() { m_lastN = m_lastM = -1; }

private:
    int RunOperation(int operation, long value);
    int ExportText(int operation);
    int RegionLimitsChanged(long value);

    ViewDisplaySettings& m_settings;
    Services m_services;
    int m_lastN = -1, m_lastM = -1;
    int m_acceptedN = 0, m_acceptedM = 0;
    float m_evFactor = 100.0f;
    int m_unit = 0;
};

} // namespace zy
