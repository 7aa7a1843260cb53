/*
 * Gives each test a fresh controller whose device calls end in a scripted responder.
 * SetInstruments defines what the bus lists, Respond answers each command for the instrument
 * opened last, and the transcript can be read from any mark onward. Tests normally call
 * EnableAndList before they connect.
 */
#pragma once

// A controller over the fake transport with a small set of listed instruments.

#include "FakeUsb.h"
#include "instrument_control/InstrumentController.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace fake {

// The serial fills the low 32 bits. Going through the unsigned type keeps a negative serial from
// spreading its sign into the upper half.
inline std::int64_t DeviceId(std::int32_t serial) {
    return (std::int64_t{0x5A59} << 32) | std::uint32_t(serial);
}

// An information text with the six dates at their fixed positions.
inline std::string InfoText(const std::string& model = "ZY-Q41w",
                            const std::string& instrumentDate = "2019/04/16 12:30",
                            const std::string& lensDates = "2019/04/10 09:00") {
    std::string text = model;
    // Puts the instrument date at position 32. With its 16 characters and two blanks, the five
    // lens dates start at 50 and the text ends at 130.
    text.resize(32, ' ');
    text += instrumentDate + "  ";
    for (int k = 1; k < 6; ++k)
        text += lensDates;
    return text;
}

struct Instrument {
    std::int32_t serial;
    std::string info;
    std::string version = "1.21.0003";
    std::string gfs = "1";
};

class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Usb::Reset();
        SetInstruments({{21000001, InfoText()}});
    }

    void SetInstruments(std::vector<Instrument> list) {
        instruments = std::move(list);
        Usb::ids.clear();
        for (const Instrument& i : instruments)
            Usb::ids.push_back(DeviceId(i.serial));
        Usb::responder = [this](const std::string& line) { return Respond(line); };
    }

    // Answers for the instrument opened last; overrides by command word first.
    std::string Respond(const std::string& line) {
        const std::string word = line.substr(0, line.find_first_of(",\r"));
        if (auto it = overrides.find(word); it != overrides.end()) return it->second;
        // There is no break, so the last matching "@open" wins; its serial starts after six
        // characters.
        const Instrument* current = nullptr;
        for (const std::string& l : Usb::lines)
            if (l.rfind("@open ", 0) == 0)
                for (const Instrument& i : instruments)
                    if (std::to_string(i.serial) == l.substr(6)) current = &i;
        if (current == nullptr) return "99\r\n";
        if (word == "GVN") return "00," + current->version + "\r\n";
        if (word == "gci") return "00," + current->info + "\r\n";
        if (word == "gfs") return "00," + current->gfs + "\r\n";
        return "00\r\n";
    }

    // A failed ASSERT leaves only this helper, and the calling test runs on.
    void EnableAndList() {
        ASSERT_EQ(controller.Enable(), zy::RESULT_OK);
        ASSERT_EQ(controller.UpdateInstrumentStatus(), zy::RESULT_OK);
    }

    std::size_t Mark() { return Usb::Lines().size(); }
    // The transcript since the mark, command lines without their CR LF.
    std::vector<std::string> Since(std::size_t mark) {
        const std::vector<std::string> all = Usb::Lines();
        std::vector<std::string> out;
        for (std::size_t i = mark; i < all.size(); ++i) {
            const std::string& l = all[i];
            // A line feed at the end marks a command, which loses two characters; entries such as
            // "@close" stay whole.
            out.push_back(l.size() >= 2 && l.back() == '\n' ? l.substr(0, l.size() - 2) : l);
        }
        return out;
    }

    std::vector<Instrument> instruments;
    std::map<std::string, std::string> overrides;
    // Declared last and so destroyed first, while the lists that Respond reads still exist.
    zy::InstrumentController controller{
        [] { return std::make_unique<zy::DeviceCommunicator>(Usb::EntryPoints()); }};
};

} // namespace fake
