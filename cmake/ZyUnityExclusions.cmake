# Sources that compile alone in a unity build (ZY_UNITY_BUILD): each defines a file-local name (an
# unnamed-namespace constant, helper or fixture) that another source of its target defines as well.
# A new clash shows as a redefinition error in a unity_*.cxx file: rename the name, or add the file
# here. The list covers every clash of a target compiled as one batch, so it holds whatever the
# batch size or the order of the sources.

zy_unity_exclude(app/core MeasureCondition.cpp MuraSettingsRecord.cpp SpotLayoutRescaling.cpp SpotShapes.cpp)
zy_unity_exclude(app/measure ConditionPageModel.cpp DetailedParameterModel.cpp InstrumentFacade.cpp)
zy_unity_exclude(app/mura MuraDetailLimits.cpp)
zy_unity_exclude(app/views PseudoColorViewState.cpp)
zy_unity_exclude(instrument_control calibration/CalibrationFileSet.cpp correction/ResultPlanes.cpp)
zy_unity_exclude(tests/app/core CZy2DProjectTest.cpp ColorGamutSetTest.cpp FileImportLibraryTest.cpp
    LegacyImportTest.cpp MeasureConditionTest.cpp UserCalibDataTest.cpp)
zy_unity_exclude(tests/app/data ImageCorrectionTest.cpp)
zy_unity_exclude(tests/app/measure MeasurementDialogModelTest.cpp)
zy_unity_exclude(tests/app/spot SpotResultPageModelTest.cpp)
zy_unity_exclude(tests/app/views DataTextExportTest.cpp MarkAndChromaticityPagesTest.cpp ObservationListTextsTest.cpp ScaleRangeTest.cpp
    ObservationPanelLayoutTest.cpp)
zy_unity_exclude(tests/drawing OverlayShapesTest.cpp)
zy_unity_exclude(tests/eval_range SpotStatisticsTest.cpp)
zy_unity_exclude(tests/instrument_control/correction CorrectionRoundTripTest.cpp)
zy_unity_exclude(tests/sdk XyzProcessorTest.cpp)

if(ZY_BUILD_GUI)
    zy_unity_exclude(app/controls CZyGroupBox.cpp CZyHeaderCtrl.cpp ListCellRenderer.cpp SkinnedToggle.cpp)
    zy_unity_exclude(app/data/window ColorGamutEdit.cpp ColorGamutManage.cpp DataOutputDlg.cpp UserCalibEdit.cpp)
    zy_unity_exclude(app/frame/window DataPropertyWnd.cpp)
    zy_unity_exclude(app/measure/window/upkeep MaintenanceExplanation.cpp MaintenanceInfo.cpp MaintenanceProgress.cpp
        MaintenanceResult.cpp MaintenanceStart.cpp)
    zy_unity_exclude(app/measure/window ConnectDialog.cpp FineTuningView.cpp MeasureConditionPage.cpp
        MeasureFinderPage.cpp MeasurementDialog.cpp MesumentSyncFreq.cpp ProgressDialog.cpp)
    zy_unity_exclude(app/spot/window ColorTableSetting.cpp EvaluationConditionSetting.cpp
        EvaluationRangeCondition.cpp EvaluationRangeExtProgress.cpp EvaluationRangeImageView.cpp
        EvaluationRangeSetting.cpp NewLayout.cpp SpotAdvancedSettings.cpp SpotInvalidPixelSetting.cpp)
    zy_unity_exclude(app/views/window MarkListPageWindow.cpp)
    zy_unity_exclude(tests/app/measure/window MeasurePerformPageGuiTest.cpp MeasurementDialogGuiTest.cpp
        MeasurementProgressGuiTest.cpp SimpleParameterPanelGuiTest.cpp)
    zy_unity_exclude(tests/app/spot/window SpotAdvancedSettingsGuiTest.cpp SpotDialogsGuiTest.cpp)
    # Xlib's macros (None, Status) stay out of the other sources of the batch.
    zy_unity_exclude(tests/gui GuiTest.cpp)
endif()
