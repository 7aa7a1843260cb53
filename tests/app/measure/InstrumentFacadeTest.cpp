#include "app/measure/InstrumentFacade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A scripted SDK: what UpdateInstrumentList, GetInstrumentCount and GetInstrumentProperty answer.
struct Script {
    int update = 1;
    int count = 0;
    int failAtIndex = -1;
    int failure = -5000;
    std::vector<InstrumentProperty> instruments;
    int propertyCalls = 0;
};
Script g_script;

zy::SdkInstrumentCalls ScriptedSdk() {
    zy::SdkInstrumentCalls calls;
    calls.updateInstrumentList = [] { return g_script.update; };
    calls.getInstrumentCount = [] { return g_script.count; };
    calls.getInstrumentProperty = [](int index, InstrumentProperty* out) {
        ++g_script.propertyCalls;
        if (index == g_script.failAtIndex) return g_script.failure;
        *out = g_script.instruments.at(static_cast<std::size_t>(index));
        return 1;
    };
    return calls;
}

InstrumentProperty Instrument(int serial, int version, int model) {
    InstrumentProperty p{};
    p.serialNumber = serial;
    p.firmwareVersion = version;
    p.modelVariant = model;
    return p;
}

TEST(InstrumentFacade, StartsWithTheInitialCondition) {
    g_script = {};
    zy::InstrumentFacade facade(ScriptedSdk());
    const InstrumentCondition& c = facade.CurrentCondition();
    EXPECT_EQ(1, c.exposureMode);
    const double syncFrequency = c.syncFrequency; // a packed field: no reference to it
    EXPECT_EQ(60.0, syncFrequency);
    EXPECT_EQ(1, c.accumulation);
    EXPECT_EQ(979, c.areaRight);
    EXPECT_EQ(979, c.areaBottom);
    EXPECT_EQ(1, c.filterPair);
    EXPECT_EQ(-1, facade.ConnectedIndex());
    EXPECT_TRUE(facade.Instruments().empty());
}

TEST(InstrumentFacade, UpdateInstrumentListResults) {
    struct Case {
        const char* name;
        int update, count, failAt;
        int result;
        std::size_t listed;
    };
    const Case cases[] = {
        {"nothing attached", 1, 0, -1, 0, 0},
        {"two attached", 1, 2, -1, 1, 2},
        {"enumeration refused while connected", -1001, 2, -1, -1001, 0},
        {"count failure passed on", 1, -1000, -1, -1000, 0},
        {"a property failure empties the list", 1, 2, 1, -5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_script = {};
        g_script.update = c.update;
        g_script.count = c.count;
        g_script.failAtIndex = c.failAt;
        g_script.instruments = {Instrument(101, 1210003, 1), Instrument(202, 1220000, 2)};
        zy::InstrumentFacade facade(ScriptedSdk());
        facade.SetConnectedIndex(1);
        // A list from an earlier refresh is always replaced.
        g_script.update = 1;
        g_script.count = 1;
        g_script.failAtIndex = -1;
        ASSERT_EQ(1, facade.UpdateInstrumentList());
        g_script.update = c.update;
        g_script.count = c.count;
        g_script.failAtIndex = c.failAt;
        EXPECT_EQ(c.result, facade.UpdateInstrumentList());
        EXPECT_EQ(c.listed, facade.Instruments().size());
        EXPECT_EQ(1, facade.ConnectedIndex()); // the connected index is left alone
    }
}

TEST(InstrumentFacade, LooksUpModelAndVersionBySerialFirstMatchWins) {
    g_script = {};
    g_script.count = 3;
    g_script.instruments = {Instrument(101, 1210003, 1), Instrument(202, 1220000, 2), Instrument(101, 9, 9)};
    zy::InstrumentFacade facade(ScriptedSdk());
    ASSERT_EQ(1, facade.UpdateInstrumentList());
    EXPECT_EQ(1, facade.GetModelType(101));
    EXPECT_EQ(1210003, facade.GetInstrumentVersion(101));
    EXPECT_EQ(2, facade.GetModelType(202));
    EXPECT_EQ(0, facade.GetModelType(303));
    EXPECT_EQ(0, facade.GetInstrumentVersion(303));
}

} // namespace
