/*
 * Shows a modal, read-only explanation of the instrument's self-diagnosis, with a serial number
 * and the calibration data folder filled into the text. The constructor does all the work: it
 * takes both values from the services, has Compose format them and then builds the group, the text
 * box and the button from fixed margins. Pressing the button ends the dialog with kIdOk.
 */
#include "app/measure/window/upkeep/MaintenanceExplanation.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyGroupBox.h"
#include "app/core/ApplicationSettings.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/SelfDiagnosisRules.h"
#include "app/measure/window/upkeep/UpkeepFrame.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcclient.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <vector>

namespace zy {

namespace {
constexpr int kMargin = 8;
} // namespace

std::string MaintenanceExplanation::Compose(const std::string& format, int serial,
                                            const std::string& folder) {
    std::string path = folder;
    // "/data/calib//" becomes "/data/calib"; the size test keeps a lone "/" whole and lets an
    // empty folder pass.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // The library has checked the text's conversions against its id: %d %s %d.
    const int n = std::snprintf(nullptr, 0, format.c_str(), serial, path.c_str(), serial);
    // The first snprintf only measures. A negative count means a formatting error, and the
    // unformatted text is returned instead.
    if (n < 0) return format;
    // The extra byte holds the terminating zero that snprintf writes; the returned string leaves
    // it out.
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), serial, path.c_str(), serial);
    return std::string(text.data(), static_cast<std::size_t>(n));
}

MaintenanceExplanation::MaintenanceExplanation(wxWindow* parent, const UpkeepServices& services)
    : ZyDialog(parent, 734, TextPlaceholder<res::IDS_DIAGNOSIS_EXPLANATION_TITLE>, wxSize(400, 300),
               services.texts) {
    const wxSize group = ConvertDialogToPixels(wxSize(302, 138));
    m_group =
        new CZyGroupBox(this, IdGroup, TextPlaceholder<res::IDS_NOTICE>, wxPoint(kMargin, kMargin), group);

    // Without a facade the rule is given 0 as the connection state, so the dialog can still be
    // built.
    const int serial = SelfDiagnosisRules::ExplanationSerial(
        services.facade ? services.facade->Sdk().IsConnectInstrument() : 0);
    const std::string folder = services.settings ? services.settings->CalibDataPath : std::string();
    const std::string text = Compose(services.Text(res::IDS_DIAGNOSIS_EXPLANATION), serial, folder);

    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int captionBand = CZyGroupBox::CaptionBandBottom(0, dc.GetCharHeight()) + 4;
    const wxRect inner(kMargin + 2, kMargin + captionBand, group.x - 4, group.y - captionBand - 2);
    m_text = new wxTextCtrl(this, IdText, wxString::FromUTF8(text), wxPoint(inner.x + kMargin, inner.y),
                            wxSize(inner.width - 2 * kMargin, inner.height - kMargin),
                            wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxTE_WORDWRAP);

    auto* close = UpkeepFrame::AddButton(*this, services, IdClose, res::IDS_OK);
    SetDefaultItem(close);
    close->Move(kMargin + group.x - close->GetSize().x, kMargin + group.y + kMargin);
    // The button's top lies at group.y + 16, so a client height of group.y + 48 leaves 32 pixels
    // for the button and the margin below it.
    SetClientSize(group.x + 2 * kMargin, group.y + 48);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kIdOk); }, IdClose);
    close->SetFocus();
}

wxString MaintenanceExplanation::ExplanationText() const {
    return m_text->GetValue();
}

} // namespace zy
