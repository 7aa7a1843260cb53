/*
 * Checks the text format of simulator scenarios and of the fault rules inside them.
 * Scenario::parse turns a text into global values, devices and faults, or returns false with a
 * message and leaves the caller's object as it was. The tests cover the built-in default, a full
 * example, refusals, the example in the readme and trailing comments. FaultRule is tested by
 * itself in two halves: matches() decides whether a rule concerns a call, and fire() counts the
 * matching calls and decides whether the rule acts on this one.
 */
#include "extlibs/zy5kusba/Scenario.h"
#include "extlibs/zy5kusba/FaultRule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

using zy5k::FaultRule;
using zy5k::Scenario;

TEST(Scenario, BuiltInDefaultIsOneValidVariantOneInstrument) {
    const Scenario scenario = Scenario::builtInDefault();
    ASSERT_EQ(1u, scenario.devices.size());
    const auto& device = scenario.devices[0];
    EXPECT_EQ(21000001, device.serial);
    EXPECT_EQ("1.21.0003", device.firmware);
    const std::string text = device.informationText();
    // The fixed layout is 32 characters of name, a 16-character date, 2 blanks and five more dates
    // without gaps: 32 + 16 + 2 + 5 * 16 = 130. Date 0 therefore starts at 32 and date n, from 1
    // on, at 50 + 16 * (n - 1).
    ASSERT_EQ(130u, text.size());
    // The text marks the variant: with variant 1 it must not contain 1735, with variant 0 it must.
    EXPECT_EQ(std::string::npos, text.find("1735"));
    // The instrument and its periodic calibration date from today, so nothing is due; the lens dates
    // stay before any calibration set written since.
    const std::time_t now = std::time(nullptr);
    // std::tm counts years from 1900 and months from 0, hence the + 1900 and + 1 wherever it is
    // used below.
    std::tm today{};
    localtime_r(&now, &today);
    char date[64];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d 09:00", today.tm_year + 1900, today.tm_mon + 1,
                  today.tm_mday);
    EXPECT_EQ(date, text.substr(32, 16));
    EXPECT_EQ(today.tm_year + 1900, device.periodic[0]);
    EXPECT_EQ(today.tm_mon + 1, device.periodic[1]);
    EXPECT_EQ(today.tm_mday, device.periodic[2]);
    EXPECT_EQ(12, device.periodic[3]);
    EXPECT_EQ(zy5k::SceneKind::Display, device.scene);
    EXPECT_EQ("2019/01/01 00:00", text.substr(50, 16));
    EXPECT_EQ("2019/01/01 00:00", text.substr(114, 16));
    EXPECT_EQ(0.0, scenario.timeScale);
    EXPECT_TRUE(scenario.faults.empty());
}

// Gives each global key and most device keys a value that differs from the default, so a key that
// is read but not stored shows up. The second device sets its serial alone and shows that values
// of the first do not carry over.
TEST(Scenario, ParsesGlobalsDevicesAndFaults) {
    const char* text = R"(# two instruments
time_scale = 0.5
video_frame_ms = 33.5
seed = 42

[device]
serial = 21000007
firmware = 1.30.0100
variant = 0
date0 = 1999/12/31 23:59
date3 = "2020/02/29 08:15"
temperature = 31.5
periodic = 0,0,0,0
maintenance0 = 3,4500
maintenance1 = 4,12
function = 0
brightness = 50
scene = uniform

; second one, every value defaulted but the serial
[device]
serial = 2147483647

[fault]
match = GVN
nth = 2
action = reply:"00,1.21.03"
)";
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(Scenario::parse(text, scenario, error)) << error;
    EXPECT_EQ(0.5, scenario.timeScale);
    EXPECT_EQ(33.5, scenario.videoFrameMs);
    EXPECT_EQ(42u, scenario.seed);
    ASSERT_EQ(2u, scenario.devices.size());
    const auto& a = scenario.devices[0];
    EXPECT_EQ(21000007, a.serial);
    EXPECT_EQ("1.30.0100", a.firmware);
    EXPECT_EQ(0, a.variant);
    EXPECT_EQ(31.5f, a.temperature);
    // Four zeros are accepted as a periodic date, although they name no calendar day.
    EXPECT_EQ(0, a.periodic[0]);
    // A maintenance key holds value,counter: 3,4500 puts 3 in maintenanceValue[0] and 4500 in
    // maintenanceCounter[0].
    EXPECT_EQ(4500, a.maintenanceCounter[0]);
    EXPECT_EQ(4, a.maintenanceValue[1]);
    EXPECT_EQ(0, a.functionFlag);
    EXPECT_EQ(50.0, a.brightness);
    EXPECT_EQ(zy5k::SceneKind::Uniform, a.scene);
    EXPECT_EQ(zy5k::SceneKind::Display, scenario.devices[1].scene);
    const std::string info = a.informationText();
    EXPECT_NE(std::string::npos, info.find("1735"));
    EXPECT_EQ("1999/12/31 23:59", info.substr(32, 16));
    // date3 begins at 50 + 16 * 2 = 82. It was written in quotes and date0 without, and neither
    // form leaves quotes in the text.
    EXPECT_EQ("2020/02/29 08:15", info.substr(82, 16));
    // The largest 32-bit signed value is still a valid serial.
    EXPECT_EQ(2147483647, scenario.devices[1].serial);
    EXPECT_EQ(1, scenario.devices[1].variant);
    ASSERT_EQ(1u, scenario.faults.size());
    EXPECT_EQ(FaultRule::Action::Reply, scenario.faults[0].action());
    // The quotes protect the comma and blanks of the reply and are not part of it.
    EXPECT_EQ("00,1.21.03", scenario.faults[0].replyText());
}

TEST(Scenario, InformationOverrideAndSpecialTemperatures) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(
        Scenario::parse("[device]\nserial=5\ninformation=short text\ntemperature=nan\n", scenario, error))
        << error;
    // An override replaces the whole text and is not padded to the 130 characters of the fixed
    // layout.
    EXPECT_EQ("short text", scenario.devices[0].informationText());
    // NaN is unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(scenario.devices[0].temperature));
    // Parsing into the same object replaces the earlier result: the device with serial 5 is gone,
    // and a text without devices is valid.
    ASSERT_TRUE(Scenario::parse("", scenario, error)) << error;
    EXPECT_TRUE(scenario.devices.empty()); // no instrument attached
}

TEST(Scenario, RefusesBadTextWithTheLineAndLeavesTheResultAlone) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"time_scale = -1", "line 1: time_scale"},
        {"time_scale = fast", "line 1: time_scale"},
        {"video_frame_ms = -1", "line 1: video_frame_ms"},
        {"video_frame_ms = 10001", "line 1: video_frame_ms"},
        {"seed = -3", "line 1: seed"},
        {"colour = red", "line 1: unknown key 'colour' outside a section"},
        {"[devices]", "line 1: unknown section"},
        {"[device]\nserial = 0", "line 2: serial"},
        {"[device]\nserial = 4294967296", "line 2: serial"},
        {"[device]\nfirmware = 1.21.0003", "[device] has no serial"},
        {"[device]\nserial = 1\nserial = 2", "line 3: key 'serial' given twice"},
        {"[device]\nserial = 1\n[device]\nserial = 1", "serial 1 appears twice"},
        {"[device]\nserial = 1\nfirmware = 1,21", "line 3: firmware"},
        {"[device]\nserial = 1\nvariant = 2", "line 3: variant"},
        {"[device]\nserial = 1\ndate0 = 2019/04/16", "line 3: a date"},
        {"[device]\nserial = 1\ndate6 = 2019/04/16 10:30", "unknown key 'date6'"},
        {"[device]\nserial = 1\nperiodic = 2019,4,16", "line 3: periodic"},
        {"[device]\nserial = 1\nmaintenance0 = 3", "line 3: maintenance0"},
        {"[device]\nserial = 1\nmaintenance1 = -3,5", "line 3: maintenance1"},
        {"[device]\nserial = 1\ntemperature = warm", "line 3: temperature"},
        {"[device]\nserial = 1\nbrightness = -1", "line 3: brightness"},
        {"[device]\nserial = 1\nscene = grey", "line 3: scene must be display or uniform"},
        {"[device]\nserial = 1\ninformation = has 1735 in it",
         "variant 1 but its information text contains 1735"},
        {"[device]\nserial = 1\nvariant = 0\ninformation = plain",
         "variant 0 but its information text lacks 1735"},
        {"[device]\nserial = 1\njust text", "line 3: expected key = value"},
        {"[fault]\nmatch = GVN", "needs match and action"},
        {"[fault]\nmatch = GVN\naction = explode", "action 'explode'"},
        {"[fault]\nmatch = @GetFoo\naction = drop", "names no entry point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a filled scenario so that a refused parse that had already written something
        // would be seen.
        Scenario scenario = Scenario::builtInDefault();
        std::string error;
        EXPECT_FALSE(Scenario::parse(c.text, scenario, error));
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
        ASSERT_EQ(1u, scenario.devices.size());
        EXPECT_EQ(21000001, scenario.devices[0].serial);
    }
    std::string text;
    // Ten devices are the limit, which is also the length of the id arrays passed to
    // GetConnectedList. The eleventh is the one too many.
    for (int i = 1; i <= 11; ++i)
        text += "[device]\nserial = " + std::to_string(i) + "\n";
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(Scenario::parse(text, scenario, error));
    EXPECT_NE(std::string::npos, error.find("more than 10 devices")) << error;
}

// nth is the first matching call that fires and count is how many fire from there on. With
// neither, each call fires; nth alone fires once; count alone starts at the first call. For
// example nth=2 count=2 fires on calls 2 and 3. The refused rules include actions that do not suit
// their target, such as handle0 on a command or nocr on an entry point.
TEST(FaultRule, ParsesOccurrencesAndRefusesBadRules) {
    struct Case {
        const char* rule;
        bool ok;
        std::vector<bool> firesOn; // successive matching calls
    } cases[] = {
        {"match=GVN action=status:10", true, {true, true, true}},
        {"match=GVN nth=2 action=status:10", true, {false, true, false}},
        {"match=GVN nth=2 count=2 action=status:10", true, {false, true, true, false}},
        {"match=GVN count=1 action=status:10", true, {true, false}},
        {"match=GVN nth=3 count=all action=nocr", true, {false, false, true, true}},
        {"match=@GetUSBHandle action=handle0", true, {true}},
        {"match=GVN action=reply:\"00,with blank\"", true, {true}},
        {"match=GVN action=status:10 action=nocr", false, {}},
        {"match=GVN nth=0 action=nocr", false, {}},
        {"match=GVN count=none action=nocr", false, {}},
        {"match=GVN action=handle0", false, {}},
        {"match=@GetTempData action=nocr", false, {}},
        {"match=GVN action=transport:x", false, {}},
        {"match=GVN action=status:70000", false, {}},
        {"match=GVN action=reply:\"open", false, {}},
        {"match=GVN serial=-4 action=drop", false, {}},
        {"GVN action=drop", false, {}},
        {"match=GVN action=drop colour=red", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        FaultRule rule;
        std::string error;
        // ASSERT, because firing a rule that did not parse as expected would tell nothing.
        ASSERT_EQ(c.ok, FaultRule::parse(c.rule, rule, error)) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        // fire() advances the rule's own counter, so the calls must run in order on one object,
        // and a new rule is made for each case.
        for (size_t i = 0; i < c.firesOn.size(); ++i)
            EXPECT_EQ(c.firesOn[i], rule.fire()) << "call " << i + 1;
    }
    FaultRule withBlank;
    std::string error;
    ASSERT_TRUE(FaultRule::parse("match=GVN action=reply:\"00,with blank\"", withBlank, error));
    EXPECT_EQ("00,with blank", withBlank.replyText());
}

// A rule matches whole comma-separated words from the start of the command, with case: FST takes
// FST,1,1 but not FSTX,1, and FST,1 does not take FST,0,4. A leading @ keeps entry points apart
// from commands in both directions. A rule with a serial needs that serial, so it cannot match the
// list call, tried here with serial 0.
TEST(FaultRule, MatchesWordPrefixEntryPointAndSerial) {
    struct Case {
        const char* rule;
        const char* subject;
        int serial;
        bool matches;
    } cases[] = {
        {"match=FST action=status:10", "FST,1,1", 7, true},
        {"match=FST action=status:10", "FSTX,1", 7, false},
        {"match=FST,1 action=status:10", "FST,1,1", 7, true},
        {"match=FST,1 action=status:10", "FST,0,4", 7, false},
        {"match=GMS action=busy", "GMS", 7, true},
        {"match=gci action=nocr", "GCI", 7, false},
        {"match=@GetTempData action=status:-1", "@GetTempData", 7, true},
        {"match=@GetTempData action=status:-1", "GetTempData", 7, false},
        {"match=GVN action=status:10", "@GVN", 7, false},
        {"match=GVN serial=7 action=status:10", "GVN", 7, true},
        {"match=GVN serial=7 action=status:10", "GVN", 8, false},
        {"match=@GetConnectedList serial=7 action=transport:-200", "@GetConnectedList", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << " / " << c.subject);
        FaultRule rule;
        std::string error;
        ASSERT_TRUE(FaultRule::parse(c.rule, rule, error)) << error;
        EXPECT_EQ(c.matches, rule.matches(c.subject, c.serial));
    }
}

TEST(Scenario, ReadmeExampleLoadsAsWritten) {
    std::ifstream in(ZY_SIM_README);
    ASSERT_TRUE(in) << ZY_SIM_README;
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function.
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t begin = readme.find("```ini\n");
    ASSERT_NE(std::string::npos, begin);
    // Seven characters are skipped, the length of the opening fence with its line end. Otherwise
    // the search would find the opening fence again and give an empty example.
    const size_t end = readme.find("```", begin + 7);
    ASSERT_NE(std::string::npos, end);
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(Scenario::parse(readme.substr(begin + 7, end - begin - 7), scenario, error)) << error;
    ASSERT_EQ(1u, scenario.devices.size());
    EXPECT_EQ(21000001, scenario.devices[0].serial);
    EXPECT_EQ("1.21.0003", scenario.devices[0].firmware);
    EXPECT_EQ(1u, scenario.faults.size());
}

// A # starts a comment when a blank or tab stands before it outside quotes. In 1.2#3 it belongs to
// the word, and between quotes it is kept with the blanks around it.
TEST(Scenario, TrailingCommentsEndAtTheLineButNotInsideQuotesOrWords) {
    struct Case {
        const char* line;
        const char* firmware;
    } cases[] = {
        {"firmware = 1.21.0003   # GVN text", "1.21.0003"},
        {"firmware = 1.21.0003\t# tab before", "1.21.0003"},
        {"firmware = \"1.2 # 3\"  # quoted hash kept", "1.2 # 3"},
        {"firmware = 1.2#3", "1.2#3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Scenario scenario;
        std::string error;
        ASSERT_TRUE(Scenario::parse(std::string("[device]\nserial = 5\n") + c.line + "\n", scenario, error))
            << error;
        EXPECT_EQ(c.firmware, scenario.devices.at(0).firmware);
    }
}
