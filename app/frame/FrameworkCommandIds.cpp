/*
 * Translates between the program's command ids and the stock ids of wxWidgets, using one table for
 * both directions. An id the table does not list comes back unchanged, so callers can pass any id.
 */
#include "app/frame/FrameworkCommandIds.h"

#include "app/core/CommandIds.h"

#include <wx/defs.h>

namespace zy {

namespace {

struct IdPair {
    int command;
    int framework;
};

// The recent files rely on consecutive command ids from RecentFile1 on. The first match wins, so
// an id should appear once per column.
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

} // namespace zy
