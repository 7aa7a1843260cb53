/*
 * Opens the real DataSetting dialog to take pictures of its pages and to check which controls are
 * locked. The picture test goes through three languages; another test starts this same executable
 * as a child with GDK_DPI_SCALE set, which switches on both the larger font resolution and the
 * file name suffix. The last test builds the dialog for a stored measurement and inspects its
 * controls by id.
 */
#include "app/controls/CZyCKBox.h"
#include "app/controls/LanguageTexts.h"
#include "app/data/DataSetting.h"
#include "app/res/LanguageLibrary.h"
#include "gui/ChildProcess.h"
#include "gui/GuiTest.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace zy;

namespace {

// Set in the child that takes the pictures again with the toolkit's texts at 144 dpi.
std::string DpiSuffix() {
    // The suffix keeps the child's pictures from replacing those of the parent run.
    return std::getenv("GDK_DPI_SCALE") ? "_144dpi" : "";
}

// In the child that takes the pictures again at 144 dpi: the toolkit's font resolution, which no
// settings daemon sets under Xvfb (GDK_DPI_SCALE alone changes nothing there).
void UseChildFontResolution() {
    if (!std::getenv("GDK_DPI_SCALE")) return;
    using SettingsGetter = void* (*)();
    using ObjectSet = void (*)(void*, const char*, ...);
    // Looked up at run time among the libraries already loaded, so the test needs no GTK headers.
    auto get = reinterpret_cast<SettingsGetter>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    auto set = reinterpret_cast<ObjectSet>(dlsym(RTLD_DEFAULT, "g_object_set"));
    // The setting counts in 1024ths of a dpi, hence 144 * 1024; the closing nullptr ends the
    // property list.
    ASSERT_TRUE(get && set);
    set(get(), "gtk-xft-dpi", 144 * 1024, nullptr);
}

TEST(DataSettingGui, PagesInThreeLanguages) {
    UseChildFontResolution();
    DataSettingsRecord next;
    next.imageCorrection = 1;
    next.invalidPixelExclusion = 1;
    for (const auto& [code, suffix] :
         {std::pair<int, const char*>{0x0409, "en"}, {0x0411, "ja"}, {0x0804, "zh"}}) {
        LanguageLibrary library;
        ASSERT_TRUE(library.Load(LanguageLibrary::FileName(std::uint16_t(code)))) << library.Error();
        LanguageTexts texts(library);
        auto* dialog = new DataSetting(nullptr, &texts, DataSettingModel::ForNextMeasurement(next, 0));
        dialog->SetPosition(wxPoint(40, 40));
        dialog->InitDialog();
        guitest::ShowAndPaint(dialog);
        const char* names[4] = {"size", "invalid_pixels", "image_correction", "luminance"};
        for (int page = 0; page < 4; ++page) {
            ASSERT_TRUE(dialog->SelectPage(page)) << page;
            guitest::Pump(100);
            guitest::SaveScreenshot(dialog,
                                    std::string("data_setting_") + names[page] + "_" + suffix + DpiSuffix());
        }
        dialog->Destroy();
    }
}

TEST(DataSettingGui, PagesAt144Dpi) {
    // Stops a process that already has the scale set from starting yet another child.
    if (!DpiSuffix().empty()) GTEST_SKIP() << "the child itself";
    // The link is resolved here, because in the child it would at first name env instead of this
    // test program.
    const guitest::ChildResult child = guitest::RunChild(
        {"/usr/bin/env", "GDK_DPI_SCALE=1.5", std::filesystem::read_symlink("/proc/self/exe"),
         "--gtest_filter=DataSettingGui.PagesInThreeLanguages"},
        60000);
    EXPECT_EQ(0, child.exitCode) << child.output;
}

TEST(DataSettingGui, LockedCorrectionAndStoredSize) {
    DataSettingsRecord block;
    block.dataSize = 490;
    block.imageCorrection = 1;
    // Focus position 8 is the last one of lens 0, so the correction is switched off and locked
    // although the block asks for it.
    DataSettingModel model = DataSettingModel::ForMeasurement(block, 490, 0, 8, 0);
    auto* dialog = new DataSetting(nullptr, nullptr, model);
    dialog->InitDialog();
    auto* correction = dynamic_cast<CZyCKBox*>(dialog->FindWindow(1025));
    ASSERT_NE(nullptr, correction);
    EXPECT_FALSE(correction->IsEnabled());
    EXPECT_FALSE(correction->IsChecked());
    // With a stored size of 490, one of these three controls stays enabled.
    EXPECT_FALSE(dialog->FindWindow(837)->IsEnabled());
    EXPECT_TRUE(dialog->FindWindow(838)->IsEnabled());
    EXPECT_FALSE(dialog->FindWindow(839)->IsEnabled());
    EXPECT_FALSE(dialog->FindWindow(1029)->IsEnabled()); // rows box off while correction is off
    // Leaving a page with good values moves on.
    EXPECT_TRUE(dialog->SelectPage(3));
    EXPECT_TRUE(dialog->Validate());
    dialog->Destroy();
}

} // namespace
