/*
 * Decides what to show when a self diagnosis starts and after its progress display closes. The
 * three defect codes are treated as findings of the diagnosis, with texts of their own, and other
 * failures as instrument errors.
 */
#include "app/measure/SelfDiagnosisRules.h"

#include "extlibs/res/ResourceIds.h"

namespace zy {

namespace {
constexpr int kDefectsWarning = -1402;
constexpr int kDefectsLimit = -1403;
constexpr int kDefectsFailed = -1401;
constexpr int kWarningText = res::IDS_ERR_DEFECTS_WARNING;
constexpr int kLimitText = res::IDS_ERR_DEFECTS_LIMIT;
} // namespace

SelfDiagnosisRules::StartAnswer SelfDiagnosisRules::AnswerStart(int result) {
    using A = StartAnswer::Action;
    switch (result) {
    case 1:
        return {A::Count, 0, MessageIcon::None};
    case kDefectsWarning:
        return {A::Message, kWarningText, MessageIcon::Information};
    case kDefectsLimit:
        return {A::Message, kLimitText, MessageIcon::Warning};
    // Shares its text with the limit case; only the icon tells them apart.
    case kDefectsFailed:
        return {A::Message, kLimitText, MessageIcon::Error};
    default:
        return {A::InstrumentError, 0, MessageIcon::Error};
    }
}

SelfDiagnosisRules::Outcome SelfDiagnosisRules::AfterProgress(int progressResult, int errorCode) {
    using A = Outcome::Action;
    if (progressResult == kIdOk) return {A::Result, true, 1, kIdOk};
    if (progressResult == kResultError) {
        // A defect code leads to the result display although the run did not succeed.
        if (errorCode == kDefectsFailed || errorCode == kDefectsWarning || errorCode == kDefectsLimit)
            return {A::Result, false, errorCode, kIdCancel};
        return {A::InstrumentError, false, errorCode, kIdCancel};
    }
    // No progress display came up, so there is no error code to pass on and 1 stands in its place.
    if (progressResult == -1) return {A::CreateFailed, false, 1, kIdCancel};
    return {A::Nothing, false, 1, kIdCancel};
}

SelfDiagnosisRules::ResultContent SelfDiagnosisRules::Content(bool success, int code) {
    if (success) return {res::IDS_DIAGNOSIS_SUCCEEDED, 0, 3289};
    if (code == kDefectsWarning) return {res::IDS_DIAGNOSIS_WARNING, kWarningText, 3290};
    // Codes other than the warning all get the limit text.
    return {res::IDS_DIAGNOSIS_FAILED, kLimitText, 3290};
}

} // namespace zy
