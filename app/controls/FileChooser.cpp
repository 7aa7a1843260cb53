#include "app/controls/FileChooser.h"

#include "app/controls/ModalLoopStack.h"
#include "app/controls/WorkArea.h"

#include <wx/crt.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>
#include <wx/weakref.h>

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>

namespace zy {

namespace {

FileChooser::Answer& CurrentFileAnswer() {
    static FileChooser::Answer answer;
    return answer;
}

// The toolkit's chooser is GTK's own window, which wx neither sizes nor moves. GTK sizes it from the
// font (at 144 dpi larger than a 2880 x 1620 screen) or as it was last closed, and places it by that
// size: it is kept to the work area of its owner's display and centred on the owner.
class ChooserPlacement {
public:
    // without an owner: the window the toolkit makes it modal for (the active one, or the main window)
    explicit ChooserPlacement(wxDialog& dialog)
        : m_dialog(dialog), m_owner(dialog.GetParentForModalDialog()), m_area(WorkAreaOf(m_owner.get())),
          // a tenth of the area left for a window manager's title bar and frame
          m_largest(m_area.width * 9 / 10, m_area.height * 9 / 10) {
        if (!Calls().ready) return;
        // GTK's own resizes stay within it
        dialog.SetMaxSize(m_largest);
        dialog.Bind(wxEVT_SHOW, &ChooserPlacement::OnShow, this);
        dialog.Bind(wxEVT_SIZE, &ChooserPlacement::OnSize, this);
        m_bound = true;
    }
    // the dialog outlives this
    ~ChooserPlacement() {
        if (!m_bound) return;
        m_dialog.Unbind(wxEVT_SHOW, &ChooserPlacement::OnShow, this);
        m_dialog.Unbind(wxEVT_SIZE, &ChooserPlacement::OnSize, this);
    }
    ChooserPlacement(const ChooserPlacement&) = delete;
    ChooserPlacement& operator=(const ChooserPlacement&) = delete;

private:
    void OnShow(wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) Place(true);
    }
    // a later resize (the toolkit's default size, a preview) that takes it out moves it back
    void OnSize(wxSizeEvent& event) {
        event.Skip();
        Place(false);
    }

    struct GtkCalls {
        using Get = void (*)(void*, int*, int*);
        using Set = void (*)(void*, int, int);
        Get size = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_window_get_size"));
        Get position = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_window_get_position"));
        Set resize = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_window_resize"));
        Set move = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_window_move"));
        bool ready = size && position && resize && move;
    };
    static const GtkCalls& Calls() {
        static const GtkCalls calls;
        return calls;
    }

    // always: centre on the owner; else only when it no longer lies inside the work area
    void Place(bool always) {
        void* window = m_dialog.GetHandle();
        if (window == nullptr) return;
        const GtkCalls& gtk = Calls();
        wxRect now;
        gtk.size(window, &now.width, &now.height);
        gtk.position(window, &now.x, &now.y);
        if (!always && m_area.Contains(now)) return;
        const wxSize size(std::min(now.width, m_largest.x), std::min(now.height, m_largest.y));
        if (size != now.GetSize()) gtk.resize(window, size.x, size.y);
        // a chooser that GTK keeps larger than the area starts at its top left
        const wxPoint at = CentredOnOwner(m_owner.get(), size, m_area);
        if (at.x != now.x || at.y != now.y) gtk.move(window, at.x, at.y);
    }

    wxDialog& m_dialog;
    wxWeakRef<wxWindow> m_owner;
    wxRect m_area;
    wxSize m_largest;
    bool m_bound = false;
};

// The toolkit's chooser names the window it was opened for as its parent, but is none of that
// window's children: the window's end neither destroys it nor tells it, and a chooser kept past it
// pointed at a freed window (its destruction then crashed). It belongs to its owner only while its
// loop runs; after, to this file alone.
class ChooserOwner {
public:
    explicit ChooserOwner(wxDialog& chooser) : m_chooser(chooser), m_owner(chooser.GetParent()) {
        if (wxWindow* owner = m_owner.get()) owner->Bind(wxEVT_DESTROY, &ChooserOwner::OnOwnerEnd, this);
    }
    ~ChooserOwner() {
        if (wxWindow* owner = m_owner.get()) owner->Unbind(wxEVT_DESTROY, &ChooserOwner::OnOwnerEnd, this);
        Detach();
    }
    ChooserOwner(const ChooserOwner&) = delete;
    ChooserOwner& operator=(const ChooserOwner&) = delete;

private:
    // an owner ended from under a running chooser (by a timer or the instrument) leaves no pointer
    void OnOwnerEnd(wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == m_owner.get()) Detach();
    }
    void Detach() {
        m_chooser.SetParent(nullptr);
        using SetTransient = void (*)(void*, void*);
        static const auto transient =
            reinterpret_cast<SetTransient>(dlsym(RTLD_DEFAULT, "gtk_window_set_transient_for"));
        if (transient != nullptr && m_chooser.GetHandle() != nullptr)
            transient(m_chooser.GetHandle(), nullptr);
    }

    wxDialog& m_chooser;
    wxWeakRef<wxWindow> m_owner;
};

// A chooser is not destroyed as its loop ends: it stays hidden, owned by no window, until the next
// chooser opens or the program ends. GTK's chooser restarts a timer at each change of its name field
// (150 ms) and stops it only when it is freed, not when it is torn down; a query on its folder still
// running keeps it from being freed. Torn down at once, its timer then ran on its destroyed file list
// (criticals from gtk_tree_view_get_selection on).
wxWeakRef<wxDialog>& LastChooser() {
    static wxWeakRef<wxDialog> last;
    return last;
}

void ReleaseLastChooser() {
    if (wxDialog* last = LastChooser().get()) {
        LastChooser() = nullptr;
        last->Destroy();
    }
}

void KeepUntilNext(wxDialog* dialog) {
    dialog->Hide();
    LastChooser() = dialog;
}

// GTK matches a filter's patterns with the letters' case: "*.ucl" hides "Lab.UCL", a name a save
// keeps as the user typed it. An open chooser's patterns take either case ("*.[uU][cC][lL]"); a save
// chooser's stay as written, since the toolkit takes the extension it adds from them.
wxString CaseBlindPatterns(const wxString& filter) {
    wxString out;
    bool pattern = false; // descriptions and patterns alternate between the bars
    for (const wxUniChar c : filter) {
        if (c == '|') {
            pattern = !pattern;
            out += c;
        } else if (pattern && wxIsalpha(c) && wxTolower(c) != wxToupper(c)) {
            out << '[' << wxUniChar(wxTolower(c)) << wxUniChar(wxToupper(c)) << ']';
        } else {
            out += c;
        }
    }
    return out;
}

// Without a caller's title, the toolkit's own words through its catalogue, in the user's language:
// GTK shows an empty caption as none at all.
wxString FileDialogTitle(const FileChooser::Request& request) {
    if (!request.title.empty()) return request.title;
    return wxGetTranslation(request.mode == FileChooser::Mode::Save ? "Save" : "Open File");
}

std::vector<std::string> ToolkitFileDialog(const FileChooser::Request& request) {
    if (request.mode == FileChooser::Mode::Folder) {
        // an empty start folder preselects nothing; without a title of the caller's the toolkit's
        // own, through its catalogue
        const wxString title =
            request.title.empty() ? wxGetTranslation(wxDirSelectorPromptStr) : request.title;
        ReleaseLastChooser();
        auto* dialog = new wxDirDialog(ModalLoopStack::Instance().OwnerFor(request.owner), title,
                                       request.folder, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        std::vector<std::string> paths;
        {
            const ChooserOwner owner(*dialog);
            const ChooserPlacement placement(*dialog);
            if (dialog->ShowModal() == wxID_OK && !dialog->GetPath().empty())
                paths.push_back(dialog->GetPath().utf8_string());
        }
        KeepUntilNext(dialog);
        return paths;
    }
    long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    if (request.mode == FileChooser::Mode::OpenMany) style |= wxFD_MULTIPLE;
    if (request.mode == FileChooser::Mode::Save)
        style = wxFD_SAVE | (request.overwritePrompt ? wxFD_OVERWRITE_PROMPT : 0);
    const wxString filter = request.mode == FileChooser::Mode::Save || !request.filter.Contains("|")
                                ? request.filter
                                : CaseBlindPatterns(request.filter);
    ReleaseLastChooser();
    auto* dialog = new wxFileDialog(ModalLoopStack::Instance().OwnerFor(request.owner),
                                    FileDialogTitle(request), request.folder, request.name, filter, style);
    std::vector<std::string> paths;
    {
        const ChooserOwner owner(*dialog);
        const ChooserPlacement placement(*dialog);
        if (dialog->ShowModal() == wxID_OK) {
            if (request.chosenFilter != nullptr) *request.chosenFilter = dialog->GetFilterIndex();
            wxArrayString chosen;
            if (request.mode == FileChooser::Mode::OpenMany)
                dialog->GetPaths(chosen);
            else
                chosen.push_back(dialog->GetPath());
            for (const wxString& path : chosen)
                if (!path.empty()) paths.push_back(path.utf8_string());
        }
    }
    KeepUntilNext(dialog);
    return paths;
}

// The toolkit takes the folder and the bare name apart (a name with a folder is a fault to it).
FileChooser::Request WithBareName(FileChooser::Request request) {
    const std::filesystem::path name(request.name.utf8_string());
    if (name.has_parent_path() && name.has_filename()) {
        const std::filesystem::path parent =
            name.is_absolute() || request.folder.empty()
                ? name.parent_path()
                : std::filesystem::path(request.folder.utf8_string()) / name.parent_path();
        request.folder = wxString::FromUTF8(parent.string());
        request.name = wxString::FromUTF8(name.filename().string());
    }
    return request;
}

// A save's final name points at a file the dialog did not ask about (the name was typed without its
// extension): the toolkit's own question, in the user's language, No the safe default.
bool ReplaceConfirmed(wxWindow* owner, const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // a folder of that name is not replaced: the write itself tells why it failed
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return true;
    const wxString text =
        wxString::Format(wxGetTranslation("File '%s' already exists, do you really want to overwrite it?"),
                         wxString::FromUTF8(path));
    wxMessageDialog question(ModalLoopStack::Instance().OwnerFor(owner), text, wxGetTranslation("Confirm"),
                             wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    return question.ShowModal() == wxID_YES;
}

} // namespace

std::vector<std::string> FileChooser::Choose(const Request& asked) {
    Request request = WithBareName(asked);
    const Answer& answer = CurrentFileAnswer();
    for (;;) {
        // a save needs the file type chosen for its extension, whether or not the caller asked for it
        int type = 0;
        Request shown = request;
        if (request.mode == Mode::Save) shown.chosenFilter = &type;
        std::vector<std::string> paths = answer ? answer(shown) : ToolkitFileDialog(shown);
        // one path unless several were asked for
        if (request.mode != Mode::OpenMany && paths.size() > 1) paths.resize(1);
        if (request.mode != Mode::Save || paths.empty() || paths.front().empty()) return paths;
        if (request.chosenFilter != nullptr) *request.chosenFilter = type;
        const std::string path = SavePath(paths.front(), request, type);
        // the dialog asked about the name as it was typed; another name is asked about here
        if (path == paths.front() || !request.overwritePrompt || ReplaceConfirmed(request.owner, path))
            return {path};
        // No: the dialog again, on the file kept
        const std::filesystem::path kept(path);
        request.folder = wxString::FromUTF8(kept.parent_path().string());
        request.name = wxString::FromUTF8(kept.filename().string());
    }
}

std::string FileChooser::SavePath(const std::string& chosen, const Request& request, int type) {
    std::filesystem::path path(chosen);
    // trailing spaces would hide the name's extension, or be taken for part of it
    std::string name = path.filename().string();
    const std::size_t last = name.find_last_not_of(' ');
    if (last != std::string::npos && last + 1 < name.size()) {
        name.erase(last + 1);
        path.replace_filename(name);
    }
    if (request.extension.empty()) return path.string();
    std::string extension = FilterExtension(request.filter.utf8_string(), type);
    if (extension.empty()) extension = request.extension.utf8_string();
    const bool has =
        request.extensionAlways
            ? wxString::FromUTF8(name).Lower().EndsWith("." + wxString::FromUTF8(extension).Lower())
            : path.has_extension();
    if (!has) path += "." + extension;
    return path.string();
}

std::string FileChooser::FilterExtension(const std::string& filter, int index) {
    if (index < 0) return {};
    // "caption|pattern|caption|pattern...": the pattern of entry index is part 2 * index + 1.
    std::size_t start = 0;
    for (int part = 0; part < 2 * index + 1; ++part) {
        start = filter.find('|', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    const std::string pattern = filter.substr(start, filter.find('|', start) - start);
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
    const std::string extension = pattern.substr(2);
    if (extension.find_first_of("*?;. ") != std::string::npos) return {};
    return extension;
}

void FileChooser::ReleaseKept() {
    ReleaseLastChooser();
}

std::optional<std::string> FileChooser::ChooseOne(const Request& request) {
    std::vector<std::string> paths = Choose(request);
    if (paths.empty() || paths.front().empty()) return std::nullopt;
    return std::move(paths.front());
}

FileChooser::Answer FileChooser::SetAnswer(Answer answer) {
    Answer previous = std::move(CurrentFileAnswer());
    CurrentFileAnswer() = std::move(answer);
    return previous;
}

} // namespace zy
