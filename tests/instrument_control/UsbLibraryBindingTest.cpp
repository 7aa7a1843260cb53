/*
 * Checks what callers see when the USB access library cannot be loaded or lacks an entry point.
 * The fixture swaps the message box for a hook that collects the texts, and each test points the
 * binding at a chosen library file. Hook and library file are set through static or free functions
 * and outlive a test, so TearDown puts both back.
 */
#include "instrument_control/UsbLibraryBinding.h"
#include "instrument_control/DeviceCommunicator.h"
#include "instrument_control/InstrumentCommands.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zy;

namespace {

class UsbLibraryBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = zy::platform::SetMessageBoxHook(
            [this](const std::string& text, const std::string&, zy::platform::MessageBoxIcon) {
                messages.push_back(text);
            });
    }
    void TearDown() override {
        // The hook's lambda holds this, so it must be replaced before the fixture is destroyed.
        zy::platform::SetMessageBoxHook(previous);
        UsbLibraryBinding::OverrideLibraryFileForTesting(std::nullopt);
    }
    std::vector<std::string> messages;
    zy::platform::MessageBoxHook previous;
};

} // namespace

TEST_F(UsbLibraryBindingTest, FailuresShowOneMessageAndLeaveADeviceThatNeverOpens) {
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"no-such-folder/libzy5kusba.so", "Lib DLL Load Error!"},
        {"libzy5kusba_nohandle.so", "DLL Function Load Error!(4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        UsbLibraryBinding::OverrideLibraryFileForTesting(zy::platform::ProgramFolder() / c.file);
        auto device = DeviceCommunicator::CreateBound();
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(device->Open(21000001), ERR_NO_INSTRUMENT);
        EXPECT_EQ(device->Exchange("GVN\r\n").result, ERR_DEVICE_COMM);
        std::int32_t version = 0;
        EXPECT_EQ(InstrumentCommands(*device).Gvn(version), ERR_DEVICE_COMM);
        std::int64_t ids[MaxInstruments];
        EXPECT_EQ(device->ListDevices(ids), RESULT_OK);
        // Listing succeeds even without a library; -1 in the first slot is how the empty list
        // shows.
        EXPECT_EQ(ids[0], -1);
        // The calls above must fail without a message of their own: the one from CreateBound stays
        // the only one.
        EXPECT_EQ(messages.size(), 1u);
    }
}

TEST_F(UsbLibraryBindingTest, PartialBindingKeepsTheEntryPointsFoundBefore) {
    UsbLibraryBinding::OverrideLibraryFileForTesting(zy::platform::ProgramFolder() /
                                                     "libzy5kusba_nohandle.so");
    UsbLibraryBinding binding;
    EXPECT_EQ(binding.Bind(), -1);
    // A pointer found before the failure stays set, so a failed Bind does not mean an empty table.
    EXPECT_NE(binding.EntryPoints().CloseUSBHandle, nullptr);
    EXPECT_EQ(binding.EntryPoints().GetUSBHandle, nullptr);
    EXPECT_EQ(binding.EntryPoints().GetConnectedList, nullptr);
}
