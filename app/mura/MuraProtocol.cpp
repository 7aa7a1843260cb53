/*
 * Carries a run's data over the engine's interface: the settings go in through its setters, the
 * results come out through its getters into a plain record. It also creates the folders a run
 * works in. ExecuteMuraRun calls these in the order folders, settings, results, with the engine's
 * run before the last.
 */
#include "app/mura/MuraProtocol.h"

#include "app/core/MuraSettingsRecord.h"
#include "extlibs/ZyMura/MuraEngine.h"

#include <system_error>

namespace zy {

// The record's values are passed on unchecked; whether they lie in range is for the caller to
// settle beforehand, for instance with MuraFileSettingsUsable. The lettered options get fixed
// values that do not depend on the record.
void PushMuraSettings(MuraEngine& e, const MuraSettingsRecord& s, const std::string& workFolderUtf8,
                      std::int64_t secondsSince1970) {
    e.SetWorkFolder(workFolderUtf8.c_str());
    e.SetOptionA(1);
    e.SetTime(secondsSince1970);
    e.SetLEdgeThreshold(s.LEdgeThreshold);
    e.SetCEdgeThreshold(s.CEdgeThreshold);
    e.SetLBrightThreshold(s.LBrightThreshold);
    e.SetLDarkThreshold(s.LDarkThreshold);
    e.SetCDisparityThreshold(s.CDisparityThreshold);
    e.SetOperationHeight(s.OperationHeight);
    e.SetOperationWidth(s.OperationWidth);
    e.SetOperationDistance(s.OperationDistance);
    e.SetOperationMedianFilter(s.OperationMedianFilter);
    e.SetReferenceX(s.ReferenceX);
    e.SetReferenceY(s.ReferenceY);
    e.SetReferenceZ(s.ReferenceZ);
    e.SetUseCommonValue(s.UseCommonValue);
    e.SetGmevLEdgeArea(s.GmevLEdgeArea);
    e.SetGmevLUnevenArea(s.GmevLUnevenArea);
    e.SetGmevLDiffMax(s.GmevLDiffMax);
    e.SetGmevCEdgeArea(s.GmevCEdgeArea);
    e.SetGmevCUnevenArea(s.GmevCUnevenArea);
    e.SetGmevCMax(s.GmevCMax);
    e.SetLevLEdgeArea(s.LevLEdgeArea);
    e.SetLevLUnevenArea(s.LevLUnevenArea);
    e.SetLevLDiffMax(s.LevLDiffMax);
    e.SetCevCEdgeArea(s.CevCEdgeArea);
    e.SetCevCUnevenArea(s.CevCUnevenArea);
    e.SetCevCMax(s.CevCMax);
    e.SetOptionE(1);
    e.SetOptionF(1);
    e.SetOptionB(40);
    // The area's bottom and right are one past the last pixel, while the trim's are the last pixel
    // itself. A trim of 0 to 979 thus gives an area of 0 to 980; dropping the + 1 would lose a row
    // and a column.
    e.SetAreaTop(s.TrimTop);
    e.SetAreaBottom(s.TrimBottom + 1);
    e.SetAreaLeft(s.TrimLeft);
    e.SetAreaRight(s.TrimRight + 1);
    e.SetTrimTop(s.TrimTop);
    e.SetTrimBottom(s.TrimBottom);
    e.SetTrimLeft(s.TrimLeft);
    e.SetTrimRight(s.TrimRight);
    e.SetOptionC(1);
    e.SetOptionD(1);
    e.SetOptionG(1);
}

// Call it only after a run that succeeded: ExecuteMuraRun skips it when the engine's result is
// negative. The record holds plain numbers, so it stays usable after the engine is destroyed.
MuraResults FetchMuraResults(MuraEngine& e) {
    MuraResults r;
    r.overall3 = e.GetOverall3();
    r.overall1 = e.GetOverall1();
    r.overall2 = e.GetOverall2();
    r.lEdge1 = e.GetLEdge1();
    r.lEdge2 = e.GetLEdge2();
    r.lEdge3 = e.GetLEdge3();
    r.bright1 = e.GetBright1();
    r.bright2 = e.GetBright2();
    r.bright3 = e.GetBright3();
    r.dark1 = e.GetDark1();
    r.dark2 = e.GetDark2();
    r.dark3 = e.GetDark3();
    r.unevenL1 = e.GetUnevenL1();
    r.cEdge1 = e.GetCEdge1();
    r.cEdge2 = e.GetCEdge2();
    r.cEdge3 = e.GetCEdge3();
    r.disparity1 = e.GetDisparity1();
    r.disparity2 = e.GetDisparity2();
    r.unevenLPointB = e.GetUnevenLPointB();
    r.unevenLPointA = e.GetUnevenLPointA();
    r.unevenCPoint = e.GetUnevenCPoint();
    r.lEdgeArea = e.GetLEdgeArea();
    r.unevenLArea = e.GetUnevenLArea();
    r.maxLDiff = e.GetMaxLDiff();
    r.cEdgeArea = e.GetCEdgeArea();
    r.unevenCArea = e.GetUnevenCArea();
    r.maxC = e.GetMaxC();
    return r;
}

// Folders that already exist are no error, so a work folder can be used again. failedFolder is set
// only when the result is false, to the first folder that could not be had.
bool PrepareMuraFolders(const std::filesystem::path& work, std::filesystem::path& failedFolder) {
    for (const auto& folder : {work, work / "output", work / "check"}) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // The second test asks for a real directory, so a plain file of the same name counts as a
        // failure as well.
        if (ec || !std::filesystem::is_directory(folder, ec)) {
            failedFolder = folder;
            return false;
        }
    }
    return true;
}

} // namespace zy
