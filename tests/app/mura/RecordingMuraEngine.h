/*
 * Stands in for the evaluator in tests: it computes nothing and appends its setter and getter
 * calls to one log in the order they arrive. Setters are logged with their value, getters by name
 * alone, and the getters return fixed numbers. Macros write the overrides for the common
 * signatures and are undefined at the end, while the other signatures are written out by hand. Run
 * and Destroy leave no entry in the log.
 */
#pragma once

#include "extlibs/ZyMura/MuraEngine.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zy {

// %g keeps six significant digits and drops trailing zeros, so 100.0 is logged as 100 and
// 1234567.0 as 1.23457e+06; expected texts must be written that way. A text too long for the
// buffer is cut, not written past its end.
inline std::string RecordedMuraCall(const char* name, double v) {
    char text[96];
    std::snprintf(text, sizeof text, "%s(%g)", name, v);
    return text;
}

// Keeps whole numbers away from %g, which would turn 1700000000 into 1.7e+09. Callers cast to long
// long because a plain int converts equally well to both overloads and the call would be
// ambiguous.
inline std::string RecordedMuraCall(const char* name, long long v) {
    return std::string(name) + "(" + std::to_string(v) + ")";
}

// An evaluator that writes down every call with its value.
class RecordingMuraEngine final : public MuraEngine {
public:
    // Nothing here clears the log, so a second sequence on the same engine is appended to the
    // first.
    std::vector<std::string> calls;

    // Does nothing, so a test can keep the recorder as a local variable and still read its log
    // afterwards.
    void Destroy() override {}
    // Logs the name alone and never reads the planes.
    void SetImages(int, const float*, const float*, const float*) override { calls.push_back("SetImages"); }
    // What Run does; by default it succeeds without calling back.
    std::function<int(MuraProgressCallback, void*)> run;
    int Run(MuraProgressCallback callback, void* context) override {
        // An empty std::function throws when called, so it is tested first; 0 stands for success.
        return run ? run(callback, context) : 0;
    }
// #name makes the logged text from the method's own name, so the two cannot differ, and override
// rejects a name that the interface lacks.
#define REC_D(name)                                                                                          \
    void name(double v) override {                                                                           \
        calls.push_back(RecordedMuraCall(#name, v));                                                         \
    }
#define REC_I(name)                                                                                          \
    void name(int v) override {                                                                              \
        calls.push_back(RecordedMuraCall(#name, static_cast<long long>(v)));                                 \
    }
// Each use passes a different value, 1 to 24, so a result stored in the wrong field shows up in a
// test.
#define REC_GET(name, value)                                                                                 \
    double name() override {                                                                                 \
        calls.push_back(#name);                                                                              \
        return value;                                                                                        \
    }
    REC_D(SetLEdgeThreshold)
    REC_D(SetCEdgeThreshold)
    REC_D(SetLBrightThreshold)
    REC_D(SetLDarkThreshold)
    REC_D(SetCDisparityThreshold)
    void SetWorkFolder(const char* path) override {
        // Built as a string without a fixed buffer, so a long path is not cut. The path must not
        // be null.
        calls.push_back(std::string("SetWorkFolder(") + path + ")");
    }
    REC_D(SetOperationWidth)
    REC_D(SetOperationHeight)
    REC_D(SetOperationDistance)
    REC_I(SetOperationMedianFilter)
    REC_D(SetReferenceX)
    REC_D(SetReferenceY)
    REC_D(SetReferenceZ)
    REC_I(SetUseCommonValue)
    REC_D(SetGmevLEdgeArea)
    REC_D(SetGmevLUnevenArea)
    REC_D(SetGmevLDiffMax)
    REC_D(SetGmevCEdgeArea)
    REC_D(SetGmevCUnevenArea)
    REC_D(SetGmevCMax)
    REC_D(SetLevLEdgeArea)
    REC_D(SetLevLUnevenArea)
    REC_D(SetLevLDiffMax)
    REC_D(SetCevCEdgeArea)
    REC_D(SetCevCUnevenArea)
    REC_D(SetCevCMax)
    REC_I(SetOptionA)
    REC_I(SetOptionB)
    REC_I(SetOptionC)
    REC_I(SetTrimBottom)
    REC_I(SetTrimLeft)
    REC_I(SetTrimRight)
    REC_I(SetTrimTop)
    void SetTime(std::int64_t v) override {
        // std::int64_t is long on some platforms, which would fit both overloads equally, hence
        // the cast.
        calls.push_back(RecordedMuraCall("SetTime", static_cast<long long>(v)));
    }
    REC_I(SetAreaBottom)
    REC_I(SetAreaLeft)
    REC_I(SetAreaRight)
    REC_I(SetAreaTop)
    REC_I(SetOptionD)
    REC_I(SetOptionE)
    REC_I(SetOptionF)
    REC_I(SetOptionG)
    REC_GET(GetOverall1, 1)
    REC_GET(GetOverall2, 2)
    REC_GET(GetOverall3, 3)
    REC_GET(GetLEdgeArea, 4)
    REC_GET(GetUnevenLArea, 5)
    REC_GET(GetMaxLDiff, 6)
    REC_GET(GetCEdgeArea, 7)
    REC_GET(GetUnevenCArea, 8)
    REC_GET(GetMaxC, 9)
    REC_GET(GetLEdge1, 10)
    REC_GET(GetLEdge2, 11)
    REC_GET(GetLEdge3, 12)
    REC_GET(GetBright1, 13)
    REC_GET(GetBright2, 14)
    REC_GET(GetBright3, 15)
    REC_GET(GetDark1, 16)
    REC_GET(GetDark2, 17)
    REC_GET(GetDark3, 18)
    REC_GET(GetUnevenL1, 19)
    REC_GET(GetCEdge1, 20)
    REC_GET(GetCEdge2, 21)
    REC_GET(GetCEdge3, 22)
    REC_GET(GetDisparity1, 23)
    REC_GET(GetDisparity2, 24)
    MuraPoint GetUnevenLPointB() override {
        // The three points share out the numbers 1 to 6, so swapped points or swapped coordinates
        // can be told apart.
        calls.push_back("GetUnevenLPointB");
        return {1, 2};
    }
    MuraPoint GetUnevenLPointA() override {
        calls.push_back("GetUnevenLPointA");
        return {3, 4};
    }
    MuraPoint GetUnevenCPoint() override {
        calls.push_back("GetUnevenCPoint");
        return {5, 6};
    }
};

#undef REC_D
#undef REC_I
#undef REC_GET

} // namespace zy
