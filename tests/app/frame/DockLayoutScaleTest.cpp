#include "app/frame/DockLayoutScale.h"

#include <gtest/gtest.h>

namespace {

using zy::DockLayoutScale;

// As the toolkit stores it: a caption may hold an escaped separator.
const std::string kAt96 =
    "layout2|name=Command;caption=Run\\;now;state=1;dir=1;layer=2;row=0;pos=0;prop=100000;"
    "bestw=-1;besth=50;minw=-1;minh=50;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
    "name=DataProperty;caption=Properties;state=2;dir=2;layer=1;row=0;pos=1;prop=100000;"
    "bestw=250;besth=200;minw=60;minh=60;maxw=-1;maxh=-1;floatx=640;floaty=300;floatw=300;"
    "floath=420|dock_size(1,2,0)=52|dock_size(2,1,0)=252|";

const std::string kAt144 =
    "layout2|name=Command;caption=Run\\;now;state=1;dir=1;layer=2;row=0;pos=0;prop=100000;"
    "bestw=-1;besth=75;minw=-1;minh=75;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|"
    "name=DataProperty;caption=Properties;state=2;dir=2;layer=1;row=0;pos=1;prop=100000;"
    "bestw=375;besth=300;minw=90;minh=90;maxw=-1;maxh=-1;floatx=640;floaty=300;floatw=450;"
    "floath=630|dock_size(1,2,0)=78|dock_size(2,1,0)=378|";

// Sizes scale, positions and "none" stay, and the rest of the text is kept as it was.
TEST(DockLayoutScale, SizesScaleAndPositionsStay) {
    EXPECT_EQ(kAt144, DockLayoutScale::Rescale(kAt96, 96, 144));
    EXPECT_EQ(kAt96, DockLayoutScale::Rescale(kAt144, 144, 96));
    EXPECT_EQ(kAt96, DockLayoutScale::Rescale(kAt96, 96, 96));
    EXPECT_EQ("", DockLayoutScale::Rescale("", 96, 144));
    EXPECT_EQ("layout2|name=X;bestw=abc;besth=;minw=0|",
              DockLayoutScale::Rescale("layout2|name=X;bestw=abc;besth=;minw=0|", 96, 144));
    EXPECT_EQ(50, DockLayoutScale::PaneValue(kAt96, "Command", "besth"));
    EXPECT_EQ(640, DockLayoutScale::PaneValue(kAt96, "DataProperty", "floatx"));
    EXPECT_EQ(-1, DockLayoutScale::PaneValue(kAt96, "Data", "besth"));
}

// A layout of this version carries its resolution; one of an earlier version is read from the
// command pane's stored height (50 pixels at 96 dpi).
TEST(DockLayoutScale, TheStoredResolutionElseTheCommandPanesHeight) {
    struct Case {
        const std::string* layout;
        int storedDpi;
        int dpi;
        const std::string* expected;
    };
    const Case cases[] = {
        {&kAt96, 96, 144, &kAt144},   {&kAt96, 0, 144, &kAt144},  {&kAt144, 0, 96, &kAt96},
        {&kAt144, 144, 144, &kAt144}, {&kAt144, 0, 144, &kAt144}, {&kAt96, 0, 96, &kAt96},
    };
    for (const Case& c : cases)
        EXPECT_EQ(*c.expected, DockLayoutScale::ForResolution(*c.layout, c.storedDpi, c.dpi, "Command", 50))
            << c.storedDpi << " -> " << c.dpi;
    const std::string noCommand = "layout2|name=DataList;bestw=250|dock_size(4,1,0)=252|";
    EXPECT_EQ(noCommand, DockLayoutScale::ForResolution(noCommand, 0, 144, "Command", 50));
}

} // namespace
