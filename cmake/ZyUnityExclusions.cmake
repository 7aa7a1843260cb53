# Sources that compile alone in a unity build (ZY_UNITY_BUILD): each defines a file-local name (an
# unnamed-namespace constant, helper or fixture) that another source of its target defines as well.
# A new clash shows as a redefinition error in a unity_*.cxx file: rename the name, or add the file
# here.

zy_unity_exclude(app/core DialogNumbers.cpp FileNameHelpers.cpp MeasureCondition.cpp MuraSettingsRecord.cpp
    SpotLayoutRescaling.cpp SpotShapes.cpp)
zy_unity_exclude(app/data/model ColorGamutEngine.cpp DataPropertyTexts.cpp)
zy_unity_exclude(app/measure ConditionPageModel.cpp DetailedParameterModel.cpp InstrumentFacade.cpp)
zy_unity_exclude(app/mura MuraDetailLimits.cpp)
zy_unity_exclude(app/spot RangeClipboardEditor.cpp RangeEditRules.cpp)
zy_unity_exclude(app/views PseudoColorViewState.cpp)
zy_unity_exclude(extlibs/zy5kusba Scenario.cpp)
zy_unity_exclude(file_import LegacyProjectReader.cpp)
zy_unity_exclude(instrument_control calibration/CalibrationFileSet.cpp correction/ResultPlanes.cpp)
zy_unity_exclude(tests/app/core CZy2DProjectTest.cpp ColorGamutSetTest.cpp FileImportLibraryTest.cpp
    MeasureConditionTest.cpp MuraSettingsTest.cpp ProjectSettingsTest.cpp UserCalibDataTest.cpp)
zy_unity_exclude(tests/app/data/model DataImageCorrectorTest.cpp DataListRulesTest.cpp DataTextExportTest.cpp
    DisplayAreaDetectorTest.cpp ImageCorrectionTest.cpp)
zy_unity_exclude(tests/app/measure InstrumentFacadeTest.cpp MeasurementDialogModelTest.cpp)
zy_unity_exclude(tests/app/spot RangePageStateTest.cpp SpotResultPageModelTest.cpp)
zy_unity_exclude(tests/app/views ChromaticityDiagramTest.cpp ContourGridTest.cpp
    MarkAndChromaticityPagesTest.cpp)
zy_unity_exclude(tests/drawing OverlayShapesTest.cpp)
zy_unity_exclude(tests/eval_range SpotStatisticsTest.cpp)
zy_unity_exclude(tests/instrument_control/calibration CalibrationFileSetTest.cpp)
zy_unity_exclude(tests/instrument_control/correction CorrectionRoundTripTest.cpp)
zy_unity_exclude(tests/instrument_control/exports EngineExportsTest.cpp)
zy_unity_exclude(tests/instrument_control/measurement DataFileTest.cpp)
zy_unity_exclude(tests/sdk XyzProcessorTest.cpp)

if(ZY_BUILD_GUI)
    zy_unity_exclude(app/controls CZyGroupBox.cpp CZyHeaderCtrl.cpp ListCellRenderer.cpp SkinnedToggle.cpp)
    zy_unity_exclude(app/data ColorGamutEdit.cpp ColorGamutManage.cpp DataOutputDlg.cpp DataPropertyWnd.cpp
        UserCalibEdit.cpp)
    zy_unity_exclude(app/measure/upkeep MaintenanceExplanation.cpp MaintenanceInfo.cpp MaintenanceProgress.cpp
        MaintenanceResult.cpp MaintenanceStart.cpp)
    zy_unity_exclude(app/measure/window ConnectDialog.cpp FineTuningView.cpp MeasureConditionPage.cpp
        MeasureFinderPage.cpp MeasurementDialog.cpp MesumentSyncFreq.cpp ProgressDialog.cpp)
    zy_unity_exclude(app/spot/window ColorTableSetting.cpp EvaluationConditionSetting.cpp
        EvaluationRangeCondition.cpp EvaluationRangeExtProgress.cpp EvaluationRangeImageView.cpp
        EvaluationRangeSetting.cpp NewLayout.cpp SpotAdvancedSettings.cpp SpotInvalidPixelSetting.cpp)
    zy_unity_exclude(app/views/window MarkListPageWindow.cpp)
    zy_unity_exclude(tests/app/controls RangeSliderTest.cpp)
    zy_unity_exclude(tests/app/measure/window MeasurePerformPageGuiTest.cpp MeasurementDialogGuiTest.cpp
        MeasurementProgressGuiTest.cpp SimpleParameterPanelGuiTest.cpp)
    zy_unity_exclude(tests/app/spot/window SpotAdvancedSettingsGuiTest.cpp SpotDialogsGuiTest.cpp)
    zy_unity_exclude(tools/zy2d-gallery CursorsPage.cpp)
endif()
