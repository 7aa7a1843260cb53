/*
 * Maps the flat setters and getters of the engine interface onto the settings and results structs.
 * Setters only store their value; trim, sizes and reference white are checked when Run evaluates
 * them, so they can be called in any order before it. Getters read what the last successful Run
 * stored, or zeros and points of (-1, -1) before the first one.
 */
#pragma once

#include "extlibs/ZyMura/MuraEngine.h"
#include "extlibs/ZyMura/MuraEvaluation.h"

#include <string>

namespace zy::mura {

// The engine behind GetMuraInstance: keeps what is pushed, evaluates on Run and writes the four
// pictures to <work>/output.
class MuraEngineImpl final : public MuraEngine {
public:
    // The object must have been created with new, and nothing may touch it after this call.
    void Destroy() override { delete this; }
    void SetImages(int size, const float* X, const float* Y, const float* Z) override;
    int Run(MuraProgressCallback callback, void* context) override;

    // In L* per arcminute; a pixel counts as an edge only when its gradient is strictly greater.
    void SetLEdgeThreshold(double v) override { m_settings.lEdgeThreshold = v; }
    void SetCEdgeThreshold(double v) override { m_settings.cEdgeThreshold = v; }
    void SetLBrightThreshold(double v) override { m_settings.lBrightThreshold = v; }
    // Given as a positive magnitude: 0.3 marks pixels more than 0.3 below their background.
    void SetLDarkThreshold(double v) override { m_settings.lDarkThreshold = v; }
    // Also sets the grey scale of the UnevenC picture, where twice this value would reach 255.
    void SetCDisparityThreshold(double v) override { m_settings.cDisparityThreshold = v; }
    // Null is stored as an empty folder, for which Run returns -10 once the evaluation is done.
    void SetWorkFolder(const char* path) override { m_workFolder = path ? path : ""; }
    // The physical size belongs to the trimmed area, not to the whole plane. Width, height and
    // distance must share one unit, as only their ratios are used.
    void SetOperationWidth(double v) override { m_settings.operationWidth = v; }
    void SetOperationHeight(double v) override { m_settings.operationHeight = v; }
    void SetOperationDistance(double v) override { m_settings.operationDistance = v; }
    // Any value but 0 switches the 3 x 3 filter on; the number does not set its size.
    void SetOperationMedianFilter(int v) override { m_settings.medianFilter = v; }
    // The reference white is used only when the common value is 0; otherwise the trim's mean
    // replaces it.
    void SetReferenceX(double v) override { m_settings.referenceX = v; }
    void SetReferenceY(double v) override { m_settings.referenceY = v; }
    void SetReferenceZ(double v) override { m_settings.referenceZ = v; }
    void SetUseCommonValue(int v) override { m_settings.useCommonValue = v; }
    // The indices of the six weights must keep the order of the terms array in EvaluateMura.
    void SetGmevLEdgeArea(double v) override { m_settings.gmev[0] = v; }
    void SetGmevLUnevenArea(double v) override { m_settings.gmev[1] = v; }
    void SetGmevLDiffMax(double v) override { m_settings.gmev[2] = v; }
    void SetGmevCEdgeArea(double v) override { m_settings.gmev[3] = v; }
    void SetGmevCUnevenArea(double v) override { m_settings.gmev[4] = v; }
    void SetGmevCMax(double v) override { m_settings.gmev[5] = v; }
    void SetLevLEdgeArea(double v) override { m_settings.lev[0] = v; }
    void SetLevLUnevenArea(double v) override { m_settings.lev[1] = v; }
    void SetLevLDiffMax(double v) override { m_settings.lev[2] = v; }
    // Indices 0 to 2 here pair with terms 3 to 5, the colour half of that array.
    void SetCevCEdgeArea(double v) override { m_settings.cev[0] = v; }
    void SetCevCUnevenArea(double v) override { m_settings.cev[1] = v; }
    void SetCevCMax(double v) override { m_settings.cev[2] = v; }
    // The options, the time and the exclusive area are accepted and do not change the evaluation:
    // the trim decides the evaluated pixels.
    void SetOptionA(int) override {}
    void SetOptionB(int) override {}
    void SetOptionC(int) override {}
    // Trim bounds are inclusive pixel indices into the plane: left 0 and right 979 cover 980
    // columns.
    void SetTrimBottom(int v) override { m_settings.trimBottom = v; }
    void SetTrimLeft(int v) override { m_settings.trimLeft = v; }
    void SetTrimRight(int v) override { m_settings.trimRight = v; }
    void SetTrimTop(int v) override { m_settings.trimTop = v; }
    void SetTime(std::int64_t) override {}
    void SetAreaBottom(int) override {}
    void SetAreaLeft(int) override {}
    void SetAreaRight(int) override {}
    void SetAreaTop(int) override {}
    void SetOptionD(int) override {}
    void SetOptionE(int) override {}
    void SetOptionF(int) override {}
    void SetOptionG(int) override {}

    // The numbered order is lev, cev, gmev, which differs from the order in MuraResults.
    double GetOverall1() override { return m_results.lev; }
    double GetOverall2() override { return m_results.cev; }
    double GetOverall3() override { return m_results.gmev; }
    // The areas are fractions of the usable pixels, from 0 to 1, not percentages.
    double GetLEdgeArea() override { return m_results.lEdgeArea; }
    double GetUnevenLArea() override { return m_results.unevenLArea; }
    double GetMaxLDiff() override { return m_results.maxLDiff; }
    double GetCEdgeArea() override { return m_results.cEdgeArea; }
    double GetUnevenCArea() override { return m_results.unevenCArea; }
    double GetMaxC() override { return m_results.maxC; }
    // A number of pixels, while GetLEdge2 gives the same edges as a fraction.
    double GetLEdge1() override { return m_results.lEdgeCount; }
    double GetLEdge2() override { return m_results.lEdgeArea; }
    double GetLEdge3() override { return m_results.lEdgeMaxGradient; }
    double GetBright1() override { return m_results.brightArea; }
    double GetBright2() override { return m_results.brightMax; }
    double GetBright3() override { return m_results.brightMean; }
    double GetDark1() override { return m_results.darkArea; }
    double GetDark2() override { return m_results.darkMax; }
    double GetDark3() override { return m_results.darkMean; }
    // The span from the lowest to the highest deviation, so it can exceed GetMaxLDiff, which looks
    // at one side at a time.
    double GetUnevenL1() override { return m_results.unevenLRange; }
    double GetCEdge1() override { return m_results.cEdgeCount; }
    double GetCEdge2() override { return m_results.cEdgeArea; }
    double GetCEdge3() override { return m_results.cEdgeMaxGradient; }
    double GetDisparity1() override { return m_results.unevenCArea; }
    double GetDisparity2() override { return m_results.maxC; }
    // Points count from the trim's top left corner; add the trim's left and top to get plane
    // coordinates. (-1, -1) means that no pixel passed the threshold.
    MuraPoint GetUnevenLPointB() override { return {m_results.darkPoint.x, m_results.darkPoint.y}; }
    MuraPoint GetUnevenLPointA() override { return {m_results.brightPoint.x, m_results.brightPoint.y}; }
    MuraPoint GetUnevenCPoint() override { return {m_results.colorPoint.x, m_results.colorPoint.y}; }

private:
    // Borrowed pointers; the engine neither copies nor frees the planes.
    MuraPlanes m_planes;
    MuraSettings m_settings;
    MuraResults m_results;
    std::string m_workFolder;
};

} // namespace zy::mura
