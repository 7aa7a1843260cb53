/*
 * Runs a range extraction behind a small modal window with a message and a Cancel button. Run
 * starts the work and passes it the receiver's handle; its messages come back as window events,
 * and OnMessage closes the window once the outcome is no longer Running. Cancel merely asks the
 * run to stop, so closing takes the same path either way. The constructor fixes the geometry from
 * the translated message, and the paint code relies on the panel rectangle computed there.
 */
#include "app/spot/window/EvaluationRangeExtProgress.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/TextResolution.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace zy {

namespace {
constexpr int kTextMargin = 17;
constexpr int kButtonHeight = 24;
constexpr int kPanelInset = 8;
// The least height kept free below the white panel; a button taller than 24 pixels enlarges it.
constexpr int kPanelBottom = 40;
} // namespace

EvaluationRangeExtProgress::EvaluationRangeExtProgress(wxWindow* parent,
                                                       const RangeExtractionRequest& request,
                                                       RangeExtractionRun::Factory factory,
                                                       const TextSource* texts)
    : ZyDialog(parent, 817, TextPlaceholder<res::IDS_EXTRACT_RANGES_TITLE>, wxSize(kClientWidth, 120), texts),
      m_run(factory, request), m_receiver(*this) {
    m_message = new wxStaticText(this, kIdMessage, TextPlaceholder<res::IDS_EXTRACT_RANGES_MESSAGE>,
                                 wxPoint(kTextMargin, kTextMargin), wxDefaultSize, wxST_NO_AUTORESIZE);
    // The message needs its final text before it can be measured. The second call further down
    // serves the Cancel button, which does not exist yet.
    ApplyTexts();
    // Wider for a long message, up to a limit; beyond it the text is broken into lines.
    const int clientWidth = std::clamp(m_message->GetTextExtent(m_message->GetLabel()).x + 2 * kTextMargin,
                                       kClientWidth, kMaxClientWidth);
    const int textWidth = clientWidth - 2 * kTextMargin;
    const wxString lines = BreakLines(m_message->GetLabel(), textWidth, [this](const wxString& text) {
        return m_message->GetTextExtent(text).x;
    });
    m_message->SetLabel(lines);
    // BreakLines ends its result without a line feed, so two breaks mean three lines.
    const int lineCount = int(lines.Freq('\n')) + 1;
    const int textHeight = lineCount * m_message->GetCharHeight();
    m_message->SetSize(kTextMargin, kTextMargin, textWidth, textHeight);
    const int buttonTop = kTextMargin + textHeight + kTextMargin;
    // as wide and high as its caption needs (a larger font), centred
    CZyBTButton* cancel =
        AddButton(kIdCancel, TextPlaceholder<res::IDS_CANCEL>, wxPoint(0, buttonTop),
                  CaptionedButtonWidth(this, Expanded(TextPlaceholder<res::IDS_CANCEL>), 100));
    ApplyTexts();
    const wxSize button = cancel->GetSize();
    cancel->Move((clientWidth - button.x) / 2, buttonTop);
    // the client ends 8 pixels below the button row
    SetClientSize(clientWidth, buttonTop + std::max(kButtonHeight, button.y) + kPanelInset);
    const wxSize client = GetClientSize();
    // The panel ends 8 pixels above the button row whatever the button's height: a button of 24
    // leaves 40 below the panel, one of 30 leaves 46, and the client grows by the same 6.
    m_panel = wxRect(kPanelInset, kPanelInset, client.x - 2 * kPanelInset,
                     client.y - kPanelInset - std::max(kPanelBottom, button.y + 2 * kPanelInset));
    Bind(platform::EVT_WINDOW_MESSAGE, &EvaluationRangeExtProgress::OnMessage, this);
    // Bound after the base's handler, so it runs instead of it: Cancel only signals the worker.
    Bind(wxEVT_BUTTON, &EvaluationRangeExtProgress::OnCancel, this, kIdCancel);
    Bind(wxEVT_PAINT, &EvaluationRangeExtProgress::OnPaint, this);
    CentreOnParent();
}

// Adds one character at a time and measures the line after each. With room for four equal
// characters, "ab cd" overflows at the d, gives "ab" and carries "cd" on; "abcde" gives "abcd" and
// carries "e".
wxString EvaluationRangeExtProgress::BreakLines(const wxString& text, int width,
                                                const std::function<int(const wxString&)>& measure) {
    wxString out, line;
    std::size_t lastSpace = wxString::npos; // in line
    for (const wxUniChar c : text) {
        if (c == '\n') {
            out += line + '\n';
            line.clear();
            lastSpace = wxString::npos;
            continue;
        }
        line += c;
        if (c == ' ') lastSpace = line.length() - 1;
        // A lone character is kept however wide it is; cutting before it would add an empty line
        // and gain nothing.
        if (line.length() < 2 || measure(line) <= width) continue;
        // too wide: break after the last space, else before this character (texts without spaces)
        const std::size_t cut = lastSpace != wxString::npos ? lastSpace + 1 : line.length() - 1;
        out += line.Left(cut).Trim() + '\n';
        line = line.Mid(cut);
        // What is carried over holds no space, since the cut lies behind the last one or the line
        // had none.
        lastSpace = wxString::npos;
    }
    return out + line;
}

int EvaluationRangeExtProgress::Run() {
    // A run that cannot get going answers Cancel at once; the window is then not shown and the
    // caller sees an ordinary cancellation.
    if (m_run.Start(m_receiver.Handle()) == RangeExtractionRun::Outcome::Cancel) return kIdCancel;
    return ShowModal();
}

void EvaluationRangeExtProgress::OnMessage(platform::WindowMessageEvent& event) {
    const RangeExtractionRun::Outcome outcome = m_run.OnMessage(event.Message());
    // EndModal is only valid inside the modal loop, so a message that arrives outside it is
    // dropped here.
    if (outcome == RangeExtractionRun::Outcome::Running || !IsModal()) return;
    EndModal(outcome == RangeExtractionRun::Outcome::Ok ? kIdOk : kIdCancel);
}

void EvaluationRangeExtProgress::OnCancel(wxCommandEvent&) {
    m_run.Cancel();
}

void EvaluationRangeExtProgress::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99)));
    dc.SetBrush(*wxWHITE_BRUSH);
    // Subtracting the offset keeps the panel in place for a caller that draws only part of the
    // window: with an offset of (20, 10) a panel at (8, 8) is drawn at (-12, -2).
    dc.DrawRectangle(wxRect(m_panel.GetPosition() - offset, m_panel.GetSize()));
}

void EvaluationRangeExtProgress::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintBackground(dc, wxPoint(0, 0), GetClientSize());
}

} // namespace zy
