#include "app/controls/ProgramCursor.h"
#include "app/res/CursorResources.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

// Every cursor id the views ask for: the image views' tools, the pseudo-colour view and diagram,
// the editing views' grips, the preview frame and the panel splitters.
const unsigned kViewCursorIds[] = {360, 362, 363, 364, 368, 369, 379, 578, 670, 887, 888, 889, 890, 912, 936};

int Option(const wxImage& image, const wxString& name) {
    return image.GetOptionInt(name);
}

bool HasInk(const wxImage& image) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetAlpha(x, y) == 255 && image.GetRed(x, y) == 0) return true;
    return false;
}

TEST(CursorPictures, EveryViewCursorDecodesWithItsHotSpotInside) {
    for (unsigned id : kViewCursorIds) {
        SCOPED_TRACE(id);
        const CursorPicture* picture = FindCursorPicture(id);
        ASSERT_NE(picture, nullptr);
        EXPECT_GE(picture->hotX, 0);
        EXPECT_LT(picture->hotX, picture->width);
        EXPECT_GE(picture->hotY, 0);
        EXPECT_LT(picture->hotY, picture->height);

        const wxImage image = ProgramCursorImage(id, 96);
        ASSERT_TRUE(image.IsOk());
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(wxSize(image.GetWidth(), image.GetHeight()), wxSize(picture->width, picture->height));
        EXPECT_EQ(Option(image, wxIMAGE_OPTION_CUR_HOTSPOT_X), picture->hotX);
        EXPECT_EQ(Option(image, wxIMAGE_OPTION_CUR_HOTSPOT_Y), picture->hotY);
        EXPECT_TRUE(HasInk(image)) << "black shapes";
        EXPECT_EQ(image.GetAlpha(0, picture->height - 1), 0) << "transparent around the shape";
    }
    // ids of the table are sorted and unique, so the lookup finds each
    unsigned last = 0;
    for (const CursorPicture& picture : AllCursorPictures()) {
        EXPECT_GT(picture.id, last);
        last = picture.id;
    }
    EXPECT_EQ(AllCursorPictures().size(), std::size(kViewCursorIds));
}

// 144 dpi scales the double-size picture down by three quarters, 192 dpi takes it as it is; the hot
// spot follows inside the picture.
TEST(CursorPictures, LargerScreensGetLargerPicturesWithTheHotSpotScaled) {
    struct Case {
        int dpi;
        int side;
    };
    for (const Case c :
         {Case{72, 32}, Case{96, 32}, Case{120, 40}, Case{144, 48}, Case{192, 64}, Case{288, 96}}) {
        SCOPED_TRACE(c.dpi);
        for (unsigned id : {369u, 578u, 890u}) {
            const CursorPicture* picture = FindCursorPicture(id);
            ASSERT_NE(picture, nullptr);
            const wxImage image = ProgramCursorImage(id, c.dpi);
            ASSERT_TRUE(image.IsOk());
            EXPECT_EQ(wxSize(image.GetWidth(), image.GetHeight()), wxSize(c.side, c.side));
            const int scale = std::max(96, c.dpi);
            EXPECT_EQ(Option(image, wxIMAGE_OPTION_CUR_HOTSPOT_X), (picture->hotX * scale + 48) / 96);
            EXPECT_EQ(Option(image, wxIMAGE_OPTION_CUR_HOTSPOT_Y), (picture->hotY * scale + 48) / 96);
            EXPECT_TRUE(HasInk(image));
        }
    }
    // the cross-hair's hot spot is on its line at every size
    for (int dpi : {96, 144, 192}) {
        const wxImage cross = ProgramCursorImage(578, dpi);
        const int x = Option(cross, wxIMAGE_OPTION_CUR_HOTSPOT_X);
        EXPECT_GT(cross.GetAlpha(x, 4 * dpi / 96), 200) << dpi;
    }
}

TEST(CursorPictures, IdsWithoutACursorGiveNoPicture) {
    // 361 is a lens picture of the skin table, not a cursor
    for (unsigned id : {0u, 1u, 361u, 3008u, 70000u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindCursorPicture(id), nullptr);
        EXPECT_FALSE(ProgramCursorImage(id, 96).IsOk());
    }
}

} // namespace
} // namespace zy
