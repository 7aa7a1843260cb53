#pragma once

#include "app/core/UserMessages.h"

namespace zy {

// What the self-diagnosis dialogs decide, apart from their windows.
class SelfDiagnosisRules {
public:
    // The progress dialog's end after an error event; its caller reads the kept code.
    static constexpr int kResultError = 4;
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;
    static constexpr int kSerialWhenNotConnected = 1001050;

    // The serial the explanation names: the connected one, else 1001050 (also when the library is
    // not enabled, which answers -1000).
    static int ExplanationSerial(int isConnectInstrument) {
        return isConnectInstrument > 0 ? isConnectInstrument : kSerialWhenNotConnected;
    }

    // How the progress dialog answers the library's start.
    struct StartAnswer {
        enum class Action { Count, Message, InstrumentError } action = Action::Count;
        int stringId = 0; // Message only
        MessageIcon icon = MessageIcon::None;
    };
    // 1 counts down; -1402, -1403 and -1401 show their message; any other code (a refused start
    // included) shows the instrument error box. Every answer but Count ends the dialog cancelled.
    static StartAnswer AnswerStart(int result);

    // What the start dialog does after the progress dialog ended with progressResult.
    struct Outcome {
        enum class Action { Result, InstrumentError, CreateFailed, Nothing } action = Action::Nothing;
        bool success = false;
        int code = 1;
        int startResult = kIdCancel; // how the start dialog ends afterwards
    };
    static Outcome AfterProgress(int progressResult, int errorCode);

    // The result dialog's headline, its detail text (0: hidden) and its animation.
    struct ResultContent {
        int headline = 0;
        int detail = 0;
        unsigned animation = 0;
    };
    static ResultContent Content(bool success, int code);
};

} // namespace zy
