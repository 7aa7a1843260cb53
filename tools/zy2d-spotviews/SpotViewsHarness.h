#pragma once

#include "app/core/EvaluationCondition.h"
#include "app/views/DrawingLibrary.h"

#include <wx/frame.h>
#include <wx/image.h>

#include <string>

class wxListBox;
class wxNotebook;

namespace zy {

class EvaluationRangeImageView;
class NewLayoutImageView;
class SpotImageView;
class SpotResultImageView;
class TextSource;

// One window holding the four editing views on a picture and a condition, each on its own page,
// with tool buttons and a list of the notifications the views sent.
class SpotViewsHarness : public wxFrame {
public:
    SpotViewsHarness(const wxImage& picture, int imageSize, const EvaluationCondition& condition, int dpi,
                     const TextSource* texts);

    // The views in the states of the reviewed pictures, painted into PNG files of the folder.
    bool SaveScreenshots(const std::string& folder);

private:
    void Log(const wxString& text);
    void OnNotify(wxCommandEvent& event);

    views::DrawingLibrary m_drawing;
    EvaluationCondition m_rangeCondition;
    EvaluationCondition m_spotCondition;
    EvaluationCondition m_resultCondition;
    EvaluationCondition m_previewCondition;
    wxNotebook* m_book = nullptr;
    EvaluationRangeImageView* m_rangeView = nullptr;
    SpotImageView* m_spotView = nullptr;
    SpotResultImageView* m_resultView = nullptr;
    NewLayoutImageView* m_previewView = nullptr;
    wxListBox* m_log = nullptr;
    int m_imageSize;
};

} // namespace zy
