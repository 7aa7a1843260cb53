#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace zy {

struct ProjectSettings;
struct CurrentData;

// One point mark: coordinates in pixels of the shown data and in full-resolution pixels.
struct PointMark {
    std::int16_t imageX = 0;
    std::int16_t imageY = 0;
    std::int16_t fullX = 0;
    std::int16_t fullY = 0;
    std::uint32_t color = 0; // 0x00BBGGRR
    std::int32_t selected = 0;
};

struct TwoPointLine {
    std::int16_t imageX1 = 0;
    std::int16_t imageY1 = 0;
    std::int16_t fullX1 = 0;
    std::int16_t fullY1 = 0;
    std::int16_t imageX2 = 0;
    std::int16_t imageY2 = 0;
    std::int16_t fullX2 = 0;
    std::int16_t fullY2 = 0;
    std::uint32_t color = 0;
    std::int32_t selected = 0;
};

// One spot frame of the observation panel, inclusive image pixels.
struct SpotEntry {
    std::int32_t number = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::int32_t checked = 0;
};

inline constexpr int kMaxPointMarks = 20;
inline constexpr int kMaxTwoPointLines = 20;

// The display state of one data view, read and written in place by its panel, pictures, toolbar
// and dialogs.
struct ViewDisplaySettings {
    CurrentData* currentData = nullptr;
    const float* planes = nullptr;
    std::int32_t viewMode = 0; // 0 pseudo colour, 1 cross section, 2 spot, 3 chromaticity
    std::int32_t tool = 0;     // 0 none, 2 zoom in, 3 zoom out, 5 pan, 14 add mark, 15 add line
    std::int32_t zoom = 100;
    std::int32_t diagramZoom = 100;
    std::int32_t rulersShown = 1;
    std::int32_t gridShown = 0;
    std::int32_t zoomInButton = 0;
    std::int32_t zoomOutButton = 0;
    std::int32_t panButton = 0;
    std::int32_t colorModeMirror = 0;
    std::int32_t colorShiftButton = 0;
    std::int32_t contourButton = 0;
    std::int32_t addMarkButton = 0;
    std::int32_t addLineButton = 0;
    std::int32_t spotsOnDiagram = 0;
    std::int32_t diagramRangeSelection = 0;
    std::int32_t diagramIsZoomTarget = 0;
    std::int32_t regionMode = 0;
    std::int32_t quantity = 3;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t cursorX = -1;
    std::int32_t cursorY = -1;
    float cursorValue = -1.0f;
    std::vector<SpotEntry> spots;
    std::int16_t colorMode = 0;
    std::int16_t upperLimitAutomatic = 1;
    float upperLimit = 0.0f;
    std::int16_t lowerLimitAutomatic = 1;
    float lowerLimit = 0.0f;
    std::int16_t tones = 256;
    std::uint32_t overColor = 0x00FFFFFF;
    std::uint32_t underColor = 0;
    std::uint32_t errorColor = 0;
    std::int16_t numberDisplay = 1;
    float measuredMaximum = 0.0f;
    float measuredMinimum = 0.0f;
    std::int16_t gridPitchAutomatic = 1;
    std::int16_t gridPitch = 50;
    std::int16_t colorShiftShown = 0;
    std::int16_t chromaticitySystem = 0;
    std::int16_t referenceMode = 0;
    float referenceX = 0.3333f;
    float referenceY = 0.3333f;
    float referenceU = 0.3333f;
    float referenceV = 0.3333f;
    std::int16_t arrowLineType = 1;
    std::int16_t arrowColorMode = 0;
    std::uint32_t arrowFixedColor = 0x0000FFFF;
    float arrowRatio = 10.0f;
    std::int16_t circleShown = 0;
    float shiftLimit = 0.0001f;
    std::int16_t contoursShown = 0;
    std::int16_t contourLevels = 8;
    std::int16_t markCount = 0;
    std::array<PointMark, kMaxPointMarks> marks{};
    std::int16_t lineCount = 0;
    std::array<TwoPointLine, kMaxTwoPointLines> lines{};
    std::uint32_t spotColor = 0x00FFFFFF;
    std::uint32_t calibratedSpotColor = 0x0000FF80;
    std::uint32_t invalidPixelColor = 0x00808080;
    std::int16_t invalidPixelsShown = 0;
    std::int16_t spotNumbersShown = 0;
    std::int16_t numberFormat = 0; // "%d", "[%d]", "<%d>", "-%d-", the number in double quotes
    std::int16_t diagramColorSpace = 0;
    std::int16_t diagramSpaceShown = 1;
    std::int16_t diagramGridShown = 1;
    std::int16_t diagramGridPitch = 50;
    std::uint32_t rangeColor = 0x00FF00FF;
    std::int16_t rangeFixed = 0;
    std::array<float, 4> range{0.3f, 0.3f, 0.4f, 0.4f};
};

// The project as the display settings reach it: its settings record (null when it has none) and
// the main window's "document modified".
struct DisplayProjectLink {
    ProjectSettings* settings = nullptr;
    std::function<void()> setModified;
};

// What the edit helpers and the store take. fullSize >= dataSize; their ratio is 1, 2 or 5.
struct DisplaySettingsRef {
    ViewDisplaySettings* record = nullptr;
    std::int32_t fullSize = 980;
    std::int32_t dataSize = 980;
    const DisplayProjectLink* project = nullptr; // null: no project open
};

int SetDisplayDefaults(DisplaySettingsRef& ref);
// 1 when the project has no settings record. Every loaded value is brought into its range.
int LoadDisplaySettings(DisplaySettingsRef& ref);
int StoreDisplaySettings(DisplaySettingsRef& ref);
int UpdateMarkDisplayPositions(DisplaySettingsRef& ref);
int AddPointMark(DisplaySettingsRef& ref, int x, int y, std::uint32_t color);
int MovePointMark(DisplaySettingsRef& ref, int index, int x, int y);
int AddTwoPointLine(DisplaySettingsRef& ref, int x1, int y1, int x2, int y2, std::uint32_t color);
int MoveTwoPointLine(DisplaySettingsRef& ref, int index, int x1, int y1, int x2, int y2);

} // namespace zy
