#include "app/frame/FrameworkCommandIds.h"

#include "app/frame/CommandIds.h"

#include <wx/defs.h>

namespace zy {

namespace {

struct IdPair {
    int command;
    int framework;
};

constexpr IdPair Pairs[] = {{cmd::FileNew, wxID_NEW},           {cmd::FileOpen, wxID_OPEN},
                            {cmd::FileClose, wxID_CLOSE},       {cmd::FileSave, wxID_SAVE},
                            {cmd::FileSaveAs, wxID_SAVEAS},     {cmd::RecentFile1, wxID_FILE1},
                            {cmd::RecentFile1 + 1, wxID_FILE2}, {cmd::RecentFile1 + 2, wxID_FILE3},
                            {cmd::RecentFile1 + 3, wxID_FILE4}, {cmd::RecentFile1 + 4, wxID_FILE5},
                            {cmd::AppAbout, wxID_ABOUT},        {cmd::AppExit, wxID_EXIT}};

} // namespace

int ToFrameworkId(int commandId) {
    for (const IdPair& p : Pairs)
        if (p.command == commandId) return p.framework;
    return commandId;
}

int FromFrameworkId(int frameworkId) {
    for (const IdPair& p : Pairs)
        if (p.framework == frameworkId) return p.command;
    return frameworkId;
}

int MenuItemId(int commandId) {
    return commandId >= 0x8000 ? commandId - 0x8000 : commandId;
}

int CommandFromMenuItem(int itemId) {
    static const int commands[] = {cmd::ImportLegacy,
                                   cmd::StartDialog,
                                   cmd::SoftwareManual,
                                   cmd::HardwareManual,
                                   cmd::InstrumentConnect,
                                   cmd::InstrumentDisconnect,
                                   cmd::MaintenanceInfo,
                                   cmd::MeasureRun,
                                   cmd::MeasureDialog,
                                   cmd::UserCalibration,
                                   cmd::ToolbarCustomize,
                                   cmd::ViewDataPreview,
                                   cmd::ViewDataProperty,
                                   cmd::ViewDataList,
                                   cmd::WindowsDialog,
                                   cmd::Options,
                                   cmd::DataOutputSettings,
                                   cmd::MeasureDialogDataExists,
                                   cmd::MeasureDialogCalibError,
                                   cmd::CalibrationNoticePostpone,
                                   cmd::ViewCommandPane,
                                   cmd::FileNew,
                                   cmd::FileOpen,
                                   cmd::FileClose,
                                   cmd::FileSave,
                                   cmd::FileSaveAs,
                                   cmd::RecentFile1,
                                   cmd::RecentFile1 + 1,
                                   cmd::RecentFile1 + 2,
                                   cmd::RecentFile1 + 3,
                                   cmd::RecentFile5,
                                   cmd::AppAbout,
                                   cmd::AppExit};
    for (int command : commands)
        if (MenuItemId(command) == itemId) return command;
    return itemId;
}

} // namespace zy
