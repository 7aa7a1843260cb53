/*
 * Shows how a self-diagnosis ended, with the headline, animation and detail text that
 * SelfDiagnosisRules::Content picks from the success flag and the code. The constructor places
 * things from the outside in: the button below and the headline above fix the framed area between
 * them, and the animation and the detail text go inside it. The paint handler draws that frame
 * from m_frame, and the accessors read the state back from the controls.
 */
#include "app/measure/window/upkeep/MaintenanceResult.h"

#include "app/controls/CZyBTButton.h"
#include "app/measure/window/upkeep/UpkeepAnimation.h"
#include "app/measure/window/upkeep/UpkeepFrame.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/animate.h>
#include <wx/dcbuffer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace zy {

namespace {
constexpr int kMargin = 8;
} // namespace

MaintenanceResult::MaintenanceResult(wxWindow* parent, const UpkeepServices& services, bool success, int code)
    : ZyDialog(parent, 730, TextPlaceholder<res::IDS_DIAGNOSIS_RESULT_TITLE>,
               parent ? parent->GetClientSize() : wxSize(480, 300), services.texts),
      m_content(SelfDiagnosisRules::Content(success, code)) {
    // With a parent the window has taken its client size too, so it comes up over it.
    if (parent != nullptr) Move(parent->GetPosition());
    const wxSize client = GetClientSize();
    auto* close = UpkeepFrame::AddButton(*this, services, IdClose, res::IDS_OK);
    SetDefaultItem(close);
    close->Move(client.x - kMargin - close->GetSize().x, client.y - kMargin - close->GetSize().y);

    m_headline = new wxStaticText(this, IdHeadline, wxString::FromUTF8(services.Text(m_content.headline)),
                                  wxPoint(kMargin, kMargin), wxSize(client.x - 2 * kMargin, -1));
    // Wrapping can add lines, so the headline's height is read after it; the frame starts below
    // the last line.
    m_headline->Wrap(client.x - 2 * kMargin);
    const int headlineBottom = m_headline->GetRect().GetBottom() + 1;
    // A wxRect made of two points includes both corners, hence the -1: in a client width of 480
    // the frame runs from x = 8 to 471.
    m_frame = wxRect(wxPoint(kMargin, headlineBottom + kMargin),
                     wxPoint(client.x - kMargin - 1, close->GetPosition().y - kMargin - 1));

    wxAnimation animation;
    const bool loaded = UpkeepAnimation::Load(m_content.animation, animation);
    m_animation = new wxAnimationCtrl(this, IdAnimation, loaded ? animation : wxNullAnimation);
    m_animation->SetBackgroundColour(*wxWHITE);
    // An animation that did not load counts as 0 by 0, so the layout goes on without it.
    const wxSize size = loaded ? animation.GetSize() : wxSize(0, 0);
    m_animation->SetSize(UpkeepFrame::CentreAtThird(m_frame, size, 1));

    const int detailTop = m_animation->GetRect().GetBottom() + 1 + 24;
    m_detail = new wxTextCtrl(
        this, IdDetail, m_content.detail ? wxString::FromUTF8(services.Text(m_content.detail)) : wxString(),
        wxPoint(m_frame.x + kMargin, detailTop),
        wxSize(m_frame.width - 2 * kMargin, m_frame.GetBottom() - kMargin - detailTop),
        wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxBORDER_NONE);
    m_detail->SetBackgroundColour(*wxWHITE);
    // Detail id 0 stands for no detail; the control exists even then, so Detail() and
    // DetailShown() need no null check.
    m_detail->Show(m_content.detail != 0);
    if (loaded) m_animation->Play();

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        UpkeepFrame::Paint(*this, dc, m_frame);
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kIdOk); }, IdClose);
    close->SetFocus();
}

wxString MaintenanceResult::Headline() const {
    return m_headline->GetLabel();
}

wxString MaintenanceResult::Detail() const {
    return m_detail->GetValue();
}

bool MaintenanceResult::DetailShown() const {
    return m_detail->IsShown();
}

bool MaintenanceResult::AnimationPlaying() const {
    return m_animation->IsPlaying();
}

} // namespace zy
