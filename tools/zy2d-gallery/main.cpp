// zy2d-gallery [0409|0411|0804] [buttons|inputs|steps|tables|cursors|spotviews]: the skinned controls in
// every state, in one language, one page at a time.
#include "GalleryDialog.h"

#include "app/controls/LanguageTexts.h"
#include "app/res/LanguageLibrary.h"

#include <wx/app.h>
#include <wx/image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class GalleryApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        // The code is read as hexadecimal, so the argument 0411 gives 0x0411; without an argument
        // it stays 0x0409.
        std::uint16_t code = 0x0409;
        if (argc > 1) code = static_cast<std::uint16_t>(std::strtoul(argv[1].utf8_str(), nullptr, 16));
        // A language that fails to load is reported but does not stop the program.
        if (!m_library.Load(zy::LanguageLibrary::FileName(code)))
            std::fprintf(stderr, "zy2d-gallery: %s (texts stay as placeholders)\n",
                         m_library.Error().c_str());
        m_texts = std::make_unique<zy::LanguageTexts>(m_library);
        auto page = zy::GalleryDialog::Page::Buttons;
        if (argc > 2) {
            bool known = false;
            for (auto p : zy::GalleryDialog::kPages)
                if (argv[2] == zy::GalleryDialog::PageName(p)) page = p, known = true;
            // Returning false from OnInit ends the program before a window is made.
            if (!known) {
                std::fprintf(stderr, "zy2d-gallery: no page \"%s\"\n", argv[2].utf8_str().data());
                return false;
            }
        }
        auto* gallery = new zy::GalleryDialog(m_texts.get(), page);
        gallery->Bind(wxEVT_CLOSE_WINDOW, [gallery](wxCloseEvent&) { gallery->Destroy(); });
        // Hiding the window destroys it too, since a hidden one would keep the event loop running
        // with nothing to see. wx defers the deletion of a top-level window, so Destroy may be
        // called from its own handler.
        gallery->Bind(wxEVT_SHOW, [gallery](wxShowEvent& e) {
            if (!e.IsShown()) gallery->Destroy();
        });
        gallery->Show();
        return true;
    }

private:
    // The texts are built on the library, so it is declared first and destroyed last.
    zy::LanguageLibrary m_library;
    std::unique_ptr<zy::LanguageTexts> m_texts;
};

} // namespace

wxIMPLEMENT_APP(GalleryApp);
