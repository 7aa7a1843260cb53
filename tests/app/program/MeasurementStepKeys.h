// The road to the measurement dialog (the program on the simulated instrument, a new project, the
// instrument connected, F2), its step row as a user drives it, and what the perform page's number
// field holds when its page comes up; shared by the pages' tests on a bare display and on a desktop.
#pragma once

#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyTabFlow.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CommandIds.h"
#include "app/frame/CommandRules.h"
#include "app/frame/window/CMainFrame.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/MeasurePerformPage.h"
#include "app/measure/window/MeasurementDialog.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace zy::test {

// OK as its button gives it: the dialog's own checks run.
inline void PressOk(wxDialog& dialog) {
    guitest::Press(dialog, ZyDialog::kIdOk);
}

// The program built on fresh settings under root in `language`, with the simulated instrument of
// serial attached and the instrument library reading the calibration folder the settings name; its
// main window not shown yet.
inline testing::AssertionResult BuildOnTheSimulatedInstrument(ProgramRoot& program,
                                                              const std::filesystem::path& root,
                                                              const std::string& language, int serial) {
    std::filesystem::remove_all(root);
    const std::string attached = StartSimulatedInstrument(root / "calib", serial);
    if (!attached.empty()) return testing::AssertionFailure() << "the simulated instrument: " << attached;
    if (!program.Build(WriteProgramSettings(root, language, root / "calib")))
        return testing::AssertionFailure() << "the program was not built";
    if (Zy2DSDK_SetCalibrationFolderPath(program.Settings().CalibDataPath.c_str()) != 1)
        return testing::AssertionFailure() << "the calibration folder was refused";
    return testing::AssertionSuccess();
}

// File > New with the dialog's own name, then Connect with the simulated instrument of serial; the
// maintenance window that a connection asks for stands aside.
inline void NewProjectConnected(CMainFrame& frame, int serial) {
    {
        ModalScript script;
        script.Then([](wxDialog& dialog) { PressOk(dialog); });
        ASSERT_TRUE(ChooseMenuItem(frame, cmd::FileNew));
        guitest::WaitForPaint();
        ASSERT_EQ(0, script.Unexpected());
    }
    frame.Commands().Add(cmd::MaintenanceInfo, CommandRule::Always, [] {});
    ModalScript script;
    script.Then([](wxDialog& dialog) { PressOk(dialog); });
    ASSERT_TRUE(ChooseMenuItem(frame, cmd::InstrumentConnect));
    ASSERT_TRUE(guitest::WaitFor([serial] { return Zy2DSDK_IsConnectInstrument() == serial; }));
    frame.PollConnectedFlag();
}

// F2 on a project with the instrument connected: the dark counts' progress ends by itself, then
// `step` runs in the measurement dialog once it is painted, and must end it; all within a minute, and
// no other dialog. A failure when the menu item could not be chosen.
inline testing::AssertionResult InTheMeasurementDialog(CMainFrame& frame,
                                                       const std::function<void(MeasurementDialog&)>& step) {
    ModalScript script;
    script.Then([](wxDialog&) {}); // the dark counts' progress ends by itself
    script.Then([&step](wxDialog& dialog) {
        auto* measurement = dynamic_cast<MeasurementDialog*>(&dialog);
        ASSERT_NE(measurement, nullptr);
        guitest::WaitForPaint();
        step(*measurement);
    });
    testing::AssertionResult chosen = ChooseMenuItem(frame, cmd::MeasureDialog);
    if (!chosen) return chosen;
    guitest::WaitFor([&] { return script.Done(); }, 60000);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    return testing::AssertionSuccess();
}

// The centre of a step of the dialog's step row, in the row's client pixels.
inline wxPoint StepCentre(zy::CZyTabFlow* steps, int index) {
    const int width = steps->GetClientSize().x / zy::MeasurementDialogModel::PageCount;
    return wxPoint(index * width + width / 2, steps->GetClientSize().y / 2);
}

inline std::string FocusNamed() {
    wxWindow* w = wxWindow::FindFocus();
    if (w == nullptr) return "nothing";
    return wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(w->GetId()) +
           " \"" + w->GetLabel().utf8_string() + "\"";
}

inline void ExpectNumberFieldFocusedAndSelected(zy::MeasurementDialog* measurement,
                                                const std::string& where) {
    auto* number = dynamic_cast<zy::ZyEditBox*>(measurement->FindWindow(zy::MeasurePerformPage::IdNumber));
    ASSERT_NE(number, nullptr) << where;
    wxTextCtrl* text = number->TextCtrl();
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == text; }, 3000))
        << where << ": the keys on " << FocusNamed();
    long from = -1, to = -1;
    text->GetSelection(&from, &to);
    EXPECT_FALSE(text->GetValue().empty()) << where;
    EXPECT_EQ(0, from) << where;
    EXPECT_EQ(long(text->GetValue().length()), to) << where << ": the whole number selected";
}

// The perform page's number field takes the keys with its whole text selected each time its page
// shows: after a click on its step at the dialog's first showing, and after Right from the step row.
inline void ExpectTheNumberFieldTakesTheKeys(zy::MeasurementDialog* measurement, const std::string& where) {
    using zy::MeasurementDialogModel;
    zy::CZyTabFlow* steps = measurement->StepRow();
    ASSERT_NE(measurement->CurrentPage(), MeasurementDialogModel::Perform) << where;
    guitest::Click(steps, StepCentre(steps, MeasurementDialogModel::Perform));
    ASSERT_TRUE(
        guitest::WaitFor([&] { return measurement->CurrentPage() == MeasurementDialogModel::Perform; }));
    guitest::WaitForPaint();
    ExpectNumberFieldFocusedAndSelected(measurement, where + ", clicked step");

    guitest::Click(steps, StepCentre(steps, MeasurementDialogModel::Condition));
    ASSERT_TRUE(
        guitest::WaitFor([&] { return measurement->CurrentPage() == MeasurementDialogModel::Condition; }));
    guitest::WaitForPaint();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == steps; }, 3000))
        << where << ": the keys on " << FocusNamed();
    guitest::Key(steps, WXK_RIGHT);
    ASSERT_TRUE(
        guitest::WaitFor([&] { return measurement->CurrentPage() == MeasurementDialogModel::Perform; }));
    guitest::WaitForPaint();
    ExpectNumberFieldFocusedAndSelected(measurement, where + ", Right on the steps");
}

} // namespace zy::test
