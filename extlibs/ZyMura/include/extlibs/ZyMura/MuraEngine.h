#pragma once

#include <cstdint>

// The mura evaluator (libZyMura.so), loaded by name. Its one export, GetMuraInstance, returns a new
// engine that the caller releases with Destroy(). An engine is used by one thread at a time: the
// settings are pushed, the planes given, Run evaluates and the getters read the results of the last
// successful Run. The method is described in README.md in this folder.
namespace zy {

// Called with steps 0 to 15 as a run goes on; the return value is ignored (a run cannot be stopped).
using MuraProgressCallback = int (*)(void* context, int step);

// A position in the result pictures (trim-relative pixels); (-1, -1) when there is none.
struct MuraPoint {
    int x;
    int y;
};

class MuraEngine {
public:
    virtual void Destroy() = 0;
    // size x size planes, row-major; the engine keeps the pointers until the next call, so they
    // must outlive Run.
    virtual void SetImages(int size, const float* X, const float* Y, const float* Z) = 0;
    // >= 0 on success, < 0 for input that cannot be evaluated or pictures that cannot be written.
    virtual int Run(MuraProgressCallback callback, void* context) = 0;

    virtual void SetLEdgeThreshold(double value) = 0;
    virtual void SetCEdgeThreshold(double value) = 0;
    virtual void SetLBrightThreshold(double value) = 0;
    virtual void SetLDarkThreshold(double value) = 0;
    virtual void SetCDisparityThreshold(double value) = 0;

    // UTF-8 path; the pictures go to its "output" folder.
    virtual void SetWorkFolder(const char* path) = 0;

    virtual void SetOperationWidth(double millimetres) = 0;
    virtual void SetOperationHeight(double millimetres) = 0;
    virtual void SetOperationDistance(double millimetres) = 0;
    virtual void SetOperationMedianFilter(int value) = 0;
    virtual void SetReferenceX(double value) = 0;
    virtual void SetReferenceY(double value) = 0;
    virtual void SetReferenceZ(double value) = 0;
    virtual void SetUseCommonValue(int value) = 0;

    virtual void SetGmevLEdgeArea(double value) = 0;
    virtual void SetGmevLUnevenArea(double value) = 0;
    virtual void SetGmevLDiffMax(double value) = 0;
    virtual void SetGmevCEdgeArea(double value) = 0;
    virtual void SetGmevCUnevenArea(double value) = 0;
    virtual void SetGmevCMax(double value) = 0;
    virtual void SetLevLEdgeArea(double value) = 0;
    virtual void SetLevLUnevenArea(double value) = 0;
    virtual void SetLevLDiffMax(double value) = 0;
    virtual void SetCevCEdgeArea(double value) = 0;
    virtual void SetCevCUnevenArea(double value) = 0;
    virtual void SetCevCMax(double value) = 0;

    virtual void SetOptionA(int value) = 0;
    virtual void SetOptionB(int value) = 0;
    virtual void SetOptionC(int value) = 0;
    // The trim is inclusive; the area is the same rectangle with exclusive right and bottom.
    virtual void SetTrimBottom(int value) = 0;
    virtual void SetTrimLeft(int value) = 0;
    virtual void SetTrimRight(int value) = 0;
    virtual void SetTrimTop(int value) = 0;
    virtual void SetTime(std::int64_t secondsSince1970) = 0;
    virtual void SetAreaBottom(int value) = 0;
    virtual void SetAreaLeft(int value) = 0;
    virtual void SetAreaRight(int value) = 0;
    virtual void SetAreaTop(int value) = 0;
    virtual void SetOptionD(int value) = 0;
    virtual void SetOptionE(int value) = 0;
    virtual void SetOptionF(int value) = 0;
    virtual void SetOptionG(int value) = 0;

    virtual double GetOverall1() = 0; // LEV
    virtual double GetOverall2() = 0; // CEV
    virtual double GetOverall3() = 0; // GMEV
    virtual double GetLEdgeArea() = 0;
    virtual double GetUnevenLArea() = 0;
    virtual double GetMaxLDiff() = 0;
    virtual double GetCEdgeArea() = 0;
    virtual double GetUnevenCArea() = 0;
    virtual double GetMaxC() = 0;
    virtual double GetLEdge1() = 0;
    virtual double GetLEdge2() = 0;
    virtual double GetLEdge3() = 0;
    virtual double GetBright1() = 0;
    virtual double GetBright2() = 0;
    virtual double GetBright3() = 0;
    virtual double GetDark1() = 0;
    virtual double GetDark2() = 0;
    virtual double GetDark3() = 0;
    virtual double GetUnevenL1() = 0;
    virtual double GetCEdge1() = 0;
    virtual double GetCEdge2() = 0;
    virtual double GetCEdge3() = 0;
    virtual double GetDisparity1() = 0;
    virtual double GetDisparity2() = 0;

    virtual MuraPoint GetUnevenLPointB() = 0; // strongest dark deviation
    virtual MuraPoint GetUnevenLPointA() = 0; // strongest bright deviation
    virtual MuraPoint GetUnevenCPoint() = 0;  // strongest colour deviation

protected:
    ~MuraEngine() = default;
};

inline constexpr char MuraLibraryName[] = "ZyMura";
inline constexpr char MuraInstanceEntry[] = "GetMuraInstance";
using GetMuraInstance_Fn = MuraEngine* (*)();

} // namespace zy

extern "C" zy::MuraEngine* GetMuraInstance();
