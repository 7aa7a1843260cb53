#pragma once

#include "app/controls/ZyDialog.h"
#include "app/core/ColorGamutSet.h"

#include <functional>
#include <optional>
#include <string>

class wxTextCtrl;

namespace zy {

class CGamutCalChromaticityDiagram;
class CZyListCtrl;
class ColorGamutEngine;
class UserMessages;
namespace views {
class DrawingLibrary;
}

// The colour-gamut calibration (dialog 821): the gamuts of a set in a list and the selected one on
// the diagram; Add, Edit and Delete through the editing dialog; Create validates the set through
// the gamut engine, writes it as a ".ccl" file and hands it back.
class ColorGamutManage : public ZyDialog {
public:
    enum Id { IdName = 993, IdList = 967, IdAdd = 964, IdEdit = 965, IdDelete = 966 };

    struct Services {
        ColorGamutEngine* engine = nullptr;
        UserMessages* messages = nullptr;
        const views::DrawingLibrary* drawing = nullptr;
        std::string calibrationFolder;
        // The save-file dialog for a set from a file (initial path given); nothing when cancelled.
        std::function<std::optional<std::string>(const std::string& initialPath)> chooseSavePath;
        // Writes the set (UserCalibFiles::SaveGamutSet with the dialog's messages); its result.
        std::function<int(const std::string& path, const ColorGamutSet& set, bool fromFile)> save;
        // The editing dialog on the working set; true on OK.
        std::function<bool(wxWindow* parent, ColorGamutSet& set, int targetIndex,
                           const tagColorGamut& target)>
            editGamut;
    };

    // name: the file's full path when the set came from a file, else empty ("Usercalib").
    ColorGamutManage(wxWindow* parent, const TextSource* texts, ColorGamutSet& set, const std::string& name,
                     bool fromFile, Services services);

    const ColorGamutSet& WorkingSet() const { return m_working; }
    const std::string& SavedPath() const { return m_savedPath; }
    wxTextCtrl* NameBox() const { return m_name; }
    CZyListCtrl* List() const { return m_list; }
    CGamutCalChromaticityDiagram* Diagram() const { return m_diagram; }

    void AddGamut();
    void EditGamut();
    void DeleteGamuts();
    void SelectRow(int row);
    bool CreateEnabled() const;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void Refill(std::optional<int> select);
    void SelectionChanged();
    void UpdateCreate();

    ColorGamutSet& m_callerSet;
    ColorGamutSet m_working;
    std::string m_initialName;
    bool m_fromFile;
    bool m_changed = false;
    Services m_services;
    std::string m_savedPath;
    wxTextCtrl* m_name = nullptr;
    CZyListCtrl* m_list = nullptr;
    CGamutCalChromaticityDiagram* m_diagram = nullptr;
    wxRect m_frame;
};

} // namespace zy
