/*
 * Integer constants that let a menu entry, a key and code sending through CommandSink name the
 * same command, so each value here must stay distinct.
 */
#pragma once

namespace zy::cmd {

// Command ids of the main window; menus, keys, the command pane and internal sends share them.
inline constexpr int ImportLegacy = 32796;
inline constexpr int StartDialog = 32798;
inline constexpr int SoftwareManual = 32799;
// Lies below the neighbouring ids, so a range check starting at ImportLegacy would miss it.
inline constexpr int HardwareManual = 32780;
inline constexpr int InstrumentConnect = 32800;
inline constexpr int InstrumentDisconnect = 32801;
inline constexpr int MaintenanceInfo = 32802;
inline constexpr int MeasureRun = 32803;
inline constexpr int MeasureDialog = 32804;
inline constexpr int UserCalibration = 32806;
inline constexpr int CommandPane = 32818;
inline constexpr int ToolbarCustomize = 32819;
inline constexpr int ViewDataPreview = 32820;
inline constexpr int ViewDataProperty = 32821;
inline constexpr int ViewDataList = 32822;
inline constexpr int WindowsDialog = 32825;
inline constexpr int Options = 32869;
inline constexpr int DataOutputSettings = 32870;
inline constexpr int MeasureDialogDataExists = 32875;
inline constexpr int MeasureDialogCalibError = 32879;
inline constexpr int CalibrationNoticePostpone = 32890;
inline constexpr int MuraEvaluation = 908;
inline constexpr int ViewCommandPane = 59392; // the toolbar toggle's id, which toggles the command pane

// The observation panel's context menu.
inline constexpr int PanelEditEvaluation = 32856;
// The panel ids are not one unbroken block: 32869, 32870 and 32875 between them belong to Options,
// DataOutputSettings and MeasureDialogDataExists, so a test from 32856 to 32876 would catch those
// too.
inline constexpr int PanelEditDataSettings = 32857;
// For the four whole-image, range, visible-area and statistics commands the save id is the copy id
// plus 4, as 32858 and 32862; for cross sections and spots it is plus 1.
inline constexpr int PanelCopyWholeImage = 32858;
inline constexpr int PanelCopyRanges = 32859;
inline constexpr int PanelCopyVisibleArea = 32860;
inline constexpr int PanelCopyRangeStatistics = 32861;
inline constexpr int PanelSaveWholeImage = 32862;
inline constexpr int PanelSaveRanges = 32863;
inline constexpr int PanelSaveVisibleArea = 32864;
inline constexpr int PanelSaveRangeStatistics = 32865;
inline constexpr int PanelGraphSettings = 32866;
inline constexpr int PanelCopyCrossSections = 32871;
inline constexpr int PanelSaveCrossSections = 32872;
inline constexpr int PanelCopySpots = 32873;
inline constexpr int PanelSaveSpots = 32874;
inline constexpr int PanelCopyView = 32876;

inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
// First and last of an inclusive run of five; the ids between are taken though unnamed.
// Subtracting RecentFile1 gives a position from 0 to 4, so 57618 is position 2.
inline constexpr int RecentFile1 = 57616;
inline constexpr int RecentFile5 = 57620;
inline constexpr int AppAbout = 57664;
inline constexpr int AppExit = 57665;

inline constexpr int IndicatorStatus = 61220;
// CZy2DProject supplies this pane's value as an integer through GetProgress, while the other five
// get strings.
inline constexpr int IndicatorProgress = 61221;
inline constexpr int IndicatorPresence = 61222;
inline constexpr int IndicatorConnection = 61223;
inline constexpr int IndicatorResolution = 61224;
inline constexpr int IndicatorUnit = 61225;

} // namespace zy::cmd
