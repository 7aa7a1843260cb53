#include "extlibs/zy5kusba/DisplayScene.h"
#include "extlibs/zy5kusba/Scenario.h"
#include "extlibs/zy5kusba/SimulatedInstrument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using zy5k::DisplayScene;

namespace {

struct Chromaticity {
    double x, y;
};

// What the instrument looks at, as x, y and Y, filter positions 1 (X), 0 (Y) and 2 (Z).
struct SceneProbe {
    zy5k::SensorModel& sensor;
    double luminance(int row, int column) const { return sensor.sceneValue(0, row, column); }
    Chromaticity chromaticity(int row, int column) const {
        const double x = sensor.sceneValue(1, row, column), y = luminance(row, column),
                     z = sensor.sceneValue(2, row, column);
        return {x / (x + y + z), y / (x + y + z)};
    }
};

} // namespace

TEST(DisplayScene, DefaultInstrumentLooksAtADisplayUnderTest) {
    zy5k::SimulatedInstrument instrument(zy5k::Scenario::builtInDefault().devices[0], 0);
    const SceneProbe scene{instrument.sensor()};
    // A luminance gradient from left to right, the white at the scenario's brightness.
    EXPECT_NEAR(0.55, scene.luminance(500, 0) / scene.luminance(500, 999), 0.005);
    EXPECT_NEAR(500.0, scene.luminance(500, 999), 1.0);
    // Mura: a darker and a brighter blob against the same columns away from them.
    EXPECT_NEAR(0.94, scene.luminance(300, 300) / scene.luminance(550, 300), 0.005);
    EXPECT_NEAR(1.05, scene.luminance(320, 700) / scene.luminance(550, 700), 0.005);
    // Patches whose chromaticities lie well apart from each other and from the white.
    const int middle = DisplayScene::kPatchTop + DisplayScene::kPatchSide / 2;
    const Chromaticity white = scene.chromaticity(500, 500);
    EXPECT_NEAR(0.3127, white.x, 0.001);
    EXPECT_NEAR(0.3290, white.y, 0.001);
    for (int p = 0; p < DisplayScene::kPatchCount; ++p) {
        SCOPED_TRACE(p);
        const Chromaticity a =
            scene.chromaticity(middle, DisplayScene::patchLeft(p) + DisplayScene::kPatchSide / 2);
        EXPECT_NEAR(DisplayScene::kPatches[p][0], a.x, 1e-4);
        EXPECT_NEAR(DisplayScene::kPatches[p][1], a.y, 1e-4);
        EXPECT_GT(std::hypot(a.x - white.x, a.y - white.y), 0.05);
        for (int q = 0; q < p; ++q) {
            const Chromaticity b =
                scene.chromaticity(middle, DisplayScene::patchLeft(q) + DisplayScene::kPatchSide / 2);
            EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 0.05) << "against patch " << q;
        }
    }
    // Dead pixels nearly black, stuck ones brighter than the brightest white; both squares a binned view
    // keeps.
    for (const auto& at : DisplayScene::kDeadPixels)
        for (int d = 0; d < DisplayScene::kDefectSide; ++d)
            EXPECT_LT(scene.luminance(at[0] + d, at[1] + d), 0.05 * scene.luminance(at[0] + d, 999));
    for (const auto& at : DisplayScene::kStuckPixels)
        EXPECT_GT(scene.luminance(at[0] + 1, at[1] + 1), 500.0);
}

TEST(DisplayScene, AScenarioAsksForAUniformField) {
    zy5k::Scenario scenario;
    std::string error;
    ASSERT_TRUE(
        zy5k::Scenario::parse("[device]\nserial = 7\nscene = uniform\nbrightness = 80\n", scenario, error))
        << error;
    zy5k::SimulatedInstrument instrument(scenario.devices[0], 0);
    const SceneProbe scene{instrument.sensor()};
    for (const auto& at : {DisplayScene::kDeadPixels[0], DisplayScene::kStuckPixels[0]}) {
        EXPECT_EQ(80.0f, static_cast<float>(scene.luminance(at[0] + 1, at[1] + 1)));
        EXPECT_EQ(80.0f, static_cast<float>(scene.luminance(999 - at[0], 999 - at[1])));
    }
}
