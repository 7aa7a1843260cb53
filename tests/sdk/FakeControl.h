/*
 * Gives the tests one shared State and a function table whose lambdas read and write it. A test
 * resets the state, sets flags, result codes or image data in S(), passes Functions() to an
 * engine, and afterwards compares the returned codes, the call log and the stored condition. The
 * lambdas capture nothing, so engines that exist at the same time work on the same State.
 */
#pragma once

// A stand-in for the instrument-control library's exports that the SDK's core is driven with: it keeps
// busy states, a current condition and a result block of XYZ data, and answers every forward with a
// code of its own so that a test can see the result passed on unchanged.

#include "sdk/ControlFunctions.h"
#include "shared/ImageGeometry.h"
#include "shared/ResultCodes.h"

#include <string>
#include <vector>

namespace fake {

// Connecting, starting the finder or measuring through the table does not change connected or the
// busy flags; a test sets them itself. Only enabled follows the calls, through Enable and Disable.
struct State {
    bool enabled = false;
    bool connected = false;
    bool finder = false, measuring = false, diagnosing = false;
    int enableResult = zy::RESULT_OK;
    int updateResult = zy::RESULT_OK;
    int measureResult = zy::RESULT_OK;
    InstrumentCondition condition{};
    std::vector<float> xyz; // the result block; empty: no measurement
    std::vector<std::uint16_t> finderImage;
    std::vector<std::string> calls;
    PollingStatus polling{};
};

inline State& S() {
    static State state;
    return state;
}

// Assigning a fresh State keeps the object itself in place, so a pointer taken from
// GetPollingStatus still points to it. An engine's own enabled flag is not touched.
inline void Reset() {
    S() = State{};
}

inline std::string Text(const char* name, long long a = 0) {
    return std::string(name) + " " + std::to_string(a);
}

inline zy::ControlFunctions Functions() {
    zy::ControlFunctions f{};
    f.Enable = [] {
        S().calls.push_back("Enable");
        if (S().enableResult == zy::RESULT_OK) S().enabled = true;
        return S().enableResult;
    };
    f.Disable = [] {
        S().calls.push_back("Disable");
        S().enabled = false;
        return 201;
    };
    f.SetNotifiedParty = [](zy::platform::WindowHandle w) {
        S().calls.push_back(Text("SetNotifiedParty", (long long)w));
        return 202;
    };
    f.SetCalibrationFolderPath = [](const char* folder) {
        S().calls.push_back(std::string("Folder ") + folder);
        return 203;
    };
    f.InstallCalibrationData = [](int index, const char* source, int* count) {
        *count = 7;
        S().calls.push_back(Text("Install", index) + " " + source);
        return 204;
    };
    f.GetInstallCount = [](int* copied) {
        *copied = 3;
        return 205;
    };
    f.CalibInstallCancel = [] { return 206; };
    f.ConnectInstrument = [](int index) {
        S().calls.push_back(Text("Connect", index));
        return 207;
    };
    f.DisConnectInstrument = [] { return 208; };
    f.IsConnectInstrument = [] { return 21000001; };
    f.GetInstrumentCount = [] { return 3; };
    f.GetInstrumentProperty = [](unsigned index, InstrumentProperty* out) {
        // index is unsigned, so a caller's -1 arrives as a very large number and is refused here.
        // The int casts are needed because a lambda without a stated return type must have one
        // type in all its returns.
        if (index > 9) return int(zy::ERR_INSTRUMENT_INDEX);
        *out = InstrumentProperty{};
        out->serialNumber = 21000000 + int(index);
        return int(zy::RESULT_OK);
    };
    f.UpdateInstrumentStatus = [] {
        S().calls.push_back("Update");
        return S().updateResult;
    };
    f.SetInstrumentCondition = [](const InstrumentCondition* c) {
        S().condition = *c;
        S().calls.push_back("SetCondition");
        return 209;
    };
    f.GetInstrumentCondition = [](InstrumentCondition* out) {
        // Without a connection the condition cannot be read; DoMeasurement and GetFinderImage of
        // the engine pass this code on.
        if (!S().connected) return int(zy::ERR_NO_INSTRUMENT);
        *out = S().condition;
        return int(zy::RESULT_OK);
    };
    f.CheckExposure = [](int* out) {
        out[0] = out[1] = 4;
        return 210;
    };
    f.DoMeasurement = [] {
        S().calls.push_back("DoMeasurement");
        return S().measureResult;
    };
    f.PollingMeasurement = [] { return 211; };
    f.StopMeasurement = [] { return 212; };
    f.GetXYZData = [](float* out) {
        if (S().xyz.empty()) return int(zy::ERR_NO_DATA);
        std::copy(S().xyz.begin(), S().xyz.end(), out);
        return int(zy::RESULT_OK);
    };
    f.LoadDataFile = [](const char* path) {
        S().calls.push_back(std::string("Load ") + path);
        return 213;
    };
    f.GetPollingStatus = [] { return &S().polling; };
    f.DiagnosisInstrument = [] { return 214; };
    f.PollingDiagnosis = [] { return 215; };
    f.StopDiagnosis = [] { return 216; };
    f.GetDiagnosisInformation = [](DiagnosisInformation*) { return 217; };
    f.CreateDarkCountTable = [] { return 218; };
    f.GetIsRefreshDarkCount = [] { return 219; };
    f.StartFinder = [] { return 220; };
    f.StopFinder = [] { return 221; };
    f.GetFinderImage = [](std::uint16_t* out) {
        if (S().finderImage.empty()) return 222;
        std::copy(S().finderImage.begin(), S().finderImage.end(), out);
        return int(zy::RESULT_OK);
    };
    f.GetMaintenanceInformation = [](int*) { return 223; };
    f.CheckPeriodicalCalibration = [](PeriodicCalibrationInfo*) { return 224; };
    // The gate tests in a fixed order: enabled, connected, then diagnosis, finder, measurement, so
    // the first that applies gives the code. flags selects the busy states by bits 4, 1 and 2; a
    // value of 6 lets a running finder pass. Only the low byte of checkConnected counts, so 0x100
    // skips the first two tests.
    f.CheckControlCondition = [](int flags, int checkConnected) {
        const State& s = S();
        if ((checkConnected & 0xFF) != 0) {
            if (!s.enabled) return int(zy::ERR_NOT_ENABLED);
            if (!s.connected) return int(zy::ERR_NO_INSTRUMENT);
        }
        if ((flags & 4) && s.diagnosing) return int(zy::ERR_DIAGNOSIS_BUSY);
        if ((flags & 1) && s.finder) return int(zy::ERR_FINDER_BUSY);
        if ((flags & 2) && s.measuring) return int(zy::ERR_MEASUREMENT_BUSY);
        return int(zy::RESULT_OK);
    };
    f.GetDiagnosisDate = [](DiagnosisDate*) { return 225; };
    return f;
}

// The fake's result block from three plane makers (row, column) -> value.
template <typename Fx, typename Fy, typename Fz> void SetScene(Fx x, Fy y, Fz z) {
    std::vector<float>& xyz = S().xyz;
    xyz.assign(3 * zy::XyzPlaneValues, 0.0f);
    for (int r = 0; r < zy::XyzHeight; ++r)
        for (int c = 0; c < zy::XyzWidth; ++c) {
            // The planes follow one another as X, Y, Z, row by row within a plane; row 1, column 2
            // lies at XyzWidth + 2 and its Y value XyzPlaneValues further on.
            const std::size_t i = std::size_t(r) * zy::XyzWidth + c;
            xyz[i] = x(r, c);
            xyz[zy::XyzPlaneValues + i] = y(r, c);
            xyz[2 * zy::XyzPlaneValues + i] = z(r, c);
        }
}

} // namespace fake
