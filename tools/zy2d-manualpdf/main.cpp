// Sets a manual's text source as a PDF: zy2d-manualpdf SOURCE OUTPUT. With --png FOLDER after
// them it also draws each page as FOLDER/page-N.png, to look at without a PDF viewer.
//
// The source is plain UTF-8 text in a few marks: "# " the title (first line), "## " a chapter,
// "### " a section, "- " a list item, a line indented by two spaces continues the item above it,
// and a blank line ends a paragraph. Lines of a paragraph join with spaces. Chapters go into the
// PDF's outline. Exit code 0 when the PDF was written, 1 on a failure, 2 for a usage error.
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A4 in points, with the margins of a printed page.
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 62.0;
constexpr double kTextWidth = kPageWidth - 2 * kMargin;
// Kept free between the text and the footer: text ends at 842 - 62 - 28 = 752, the footer starts
// at 780.
constexpr double kFooterSpace = 28.0;

enum class Kind { Title, Chapter, Section, Paragraph, Item };

// One unit of the text, with its mark removed and its continuation lines already joined.
struct Block {
    Kind kind;
    std::string text;
};

// Font sizes are in points on the page, whatever the screen's resolution.
PangoLayout* NewLayout(cairo_t* cr, const char* font) {
    // The caller owns the returned layout and releases it with g_object_unref.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // At 72 dots per inch one font point is one unit of the page; at Pango's usual 96 a 10 point
    // font would come out 13.3 units large.
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), 72.0);
    // The layout has to be told that its context changed, or it may go on using what it worked out
    // for the old resolution.
    pango_layout_context_changed(layout);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    return layout;
}

bool StartsWith(const std::string& line, const char* mark) {
    // Searching backwards from position 0 can match just at the line's start, so the rest of the
    // line is not scanned.
    return line.rfind(mark, 0) == 0;
}

// Goes through the source line by line; marks count at the first column alone. An unmarked line
// joins the last block while that is open and otherwise starts a paragraph, so "- one" followed by
// "  two" becomes the item "one two". The depth of the indentation is not checked.
std::vector<Block> ParseSource(std::istream& in) {
    std::vector<Block> blocks;
    bool open = false; // the last block takes continuation lines
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so lines ending in CR LF still carry the CR here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines of nothing but spaces count as blank too, which guarantees that the search for a
        // first character below finds one.
        if (line.find_first_not_of(' ') == std::string::npos) {
            open = false;
            continue;
        }
        // The space belongs to the mark, so "## " does not match here and the order of the heading
        // tests does not matter.
        if (StartsWith(line, "# ")) {
            blocks.push_back({Kind::Title, line.substr(2)});
            open = false;
        } else if (StartsWith(line, "## ")) {
            blocks.push_back({Kind::Chapter, line.substr(3)});
            open = false;
        } else if (StartsWith(line, "### ")) {
            blocks.push_back({Kind::Section, line.substr(4)});
            open = false;
        } else if (StartsWith(line, "- ")) {
            blocks.push_back({Kind::Item, line.substr(2)});
            open = true;
        } else if (open) {
            const std::size_t first = line.find_first_not_of(' ');
            // open is set just after a block was added, so back() has a block to return.
            blocks.back().text += " " + line.substr(first);
        } else {
            blocks.push_back({Kind::Paragraph, line});
            open = true;
        }
    }
    return blocks;
}

struct Style {
    const char* font;
    double indent;
    double before;
    double after;
};

// Spaces are in points, and those of neighbours add up: a chapter after a paragraph stands 6 + 14
// = 20 points below it.
Style StyleOf(Kind kind) {
    switch (kind) {
    case Kind::Title:
        return {"DejaVu Sans Bold 22", 0, 0, 18};
    case Kind::Chapter:
        return {"DejaVu Sans Bold 14", 0, 14, 6};
    case Kind::Section:
        return {"DejaVu Sans Bold 11", 0, 8, 4};
    case Kind::Item:
        return {"DejaVu Sans 10", 14, 0, 3};
    case Kind::Paragraph:
        break;
    }
    return {"DejaVu Sans 10", 0, 0, 6};
}

// Sets blocks one below the other and breaks pages. m_y is the top of the next line on the current
// page, m_page the number printed on it. Add takes the blocks in order, and Finish must follow
// once, because the last page gets its footer and picture there. The cairo objects stay the
// caller's.
class Writer {
public:
    Writer(cairo_t* cr, cairo_surface_t* surface, std::string title, std::string pngFolder)
        : m_cr(cr), m_surface(surface), m_title(std::move(title)), m_pngFolder(std::move(pngFolder)) {}

    void Add(const Block& block) {
        const Style style = StyleOf(block.kind);
        PangoLayout* layout = NewLayout(m_cr, style.font);
        // Pango measures in its own units, 1024 to the point. An item wraps at 471 - 14 = 457
        // points.
        pango_layout_set_width(layout, pango_units_from_double(kTextWidth - style.indent));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, block.text.c_str(), -1);
        int width = 0, height = 0;
        pango_layout_get_size(layout, &width, &height);
        const double lineHeight = pango_units_to_double(height) / pango_layout_get_line_count(layout);
        // At the top of a page the space above a block is dropped.
        if (m_y > kMargin) m_y += style.before;
        // A heading keeps at least three lines of what follows on its page.
        const bool heading = block.kind == Kind::Chapter || block.kind == Kind::Section;
        if (heading && m_y + lineHeight * 4 > Bottom()) NewPage();
        // The outline entry records page and height, so it has to wait until the heading's page is
        // settled.
        if (block.kind == Kind::Chapter) AddOutline(block.text);
        if (block.kind == Kind::Item) {
            // Making room before the bullet is drawn keeps a page break from leaving it behind
            // without its text.
            EnsureRoom(lineHeight);
            cairo_move_to(m_cr, kMargin + 3, m_y);
            // The copy brings the font along and leaves the item's own text in the layout, which
            // is still to be drawn.
            PangoLayout* bullet = pango_layout_copy(layout);
            pango_layout_set_text(bullet, "\u2022", -1);
            pango_cairo_show_layout(m_cr, bullet);
            g_object_unref(bullet);
        }
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        // Drawing line by line, not the layout as a whole, lets a long paragraph run on over a
        // page break.
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            const double lineTop = pango_units_to_double(logical.y);
            const double lineSpan = pango_units_to_double(logical.height);
            // Pango counts from the top of the layout, but m_y already stands at this line. A line
            // with its top at 12 and its baseline at 21 is drawn 9 below m_y.
            const double baseline = pango_units_to_double(pango_layout_iter_get_baseline(iter)) - lineTop;
            EnsureRoom(lineSpan);
            cairo_move_to(m_cr, kMargin + style.indent + pango_units_to_double(logical.x), m_y + baseline);
            pango_cairo_show_layout_line(m_cr, pango_layout_iter_get_line_readonly(iter));
            m_y += lineSpan;
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        g_object_unref(layout);
        m_y += style.after;
        if (block.kind == Kind::Title) Rule();
    }

    void Finish() {
        Footer();
        Preview();
    }

private:
    double Bottom() const { return kPageHeight - kMargin - kFooterSpace; }

    void EnsureRoom(double span) {
        // A line that ends exactly at the bottom still fits.
        if (m_y + span > Bottom()) NewPage();
    }

    // The footer and the picture's file name both use m_page, so they come before it is raised.
    void NewPage() {
        Footer();
        Preview();
        cairo_show_page(m_cr);
        ++m_page;
        m_y = kMargin;
    }

    // In the preview the target is one page's picture: it is written, then made white again.
    void Preview() {
        if (m_pngFolder.empty()) return;
        const std::string path = m_pngFolder + "/page-" + std::to_string(m_page) + ".png";
        cairo_surface_write_to_png(cairo_get_target(m_cr), path.c_str());
        // Save and restore bring back the text colour; without them the following pages would be
        // drawn white on white.
        cairo_save(m_cr);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }

    void Rule() {
        cairo_set_line_width(m_cr, 0.8);
        cairo_move_to(m_cr, kMargin, m_y - 8);
        cairo_line_to(m_cr, kPageWidth - kMargin, m_y - 8);
        cairo_stroke(m_cr);
    }

    void Footer() {
        PangoLayout* layout = NewLayout(m_cr, "DejaVu Sans 8");
        const std::string text = m_title + "  \u2013  " + std::to_string(m_page);
        pango_layout_set_text(layout, text.c_str(), -1);
        int width = 0, height = 0;
        pango_layout_get_size(layout, &width, &height);
        // The measured width is taken off the right margin to align the footer on the right.
        cairo_move_to(m_cr, kPageWidth - kMargin - pango_units_to_double(width), kPageHeight - kMargin);
        pango_cairo_show_layout(m_cr, layout);
        g_object_unref(layout);
    }

    void AddOutline(const std::string& text) {
        // Outlines exist on PDF surfaces alone, so the picture pass leaves them out.
        if (!m_pngFolder.empty()) return;
        char link[96];
        std::snprintf(link, sizeof link, "page=%d pos=[%.0f %.0f]", m_page, kMargin, m_y);
        cairo_pdf_surface_add_outline(m_surface, CAIRO_PDF_OUTLINE_ROOT, text.c_str(), link,
                                      CAIRO_PDF_OUTLINE_FLAG_OPEN);
    }

    cairo_t* m_cr;
    cairo_surface_t* m_surface;
    std::string m_title;
    std::string m_pngFolder;
    int m_page = 1;
    double m_y = kMargin;
};

// Draws the blocks onto cr: the PDF, or with a folder the pictures of its pages.
void Draw(cairo_t* cr, cairo_surface_t* surface, const std::vector<Block>& blocks,
          const std::string& pngFolder) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    // The first block's text serves as the footer's title, so the list must not be empty; main
    // checks that before it draws.
    Writer writer(cr, surface, blocks.front().text, pngFolder);
    for (const Block& block : blocks)
        writer.Add(block);
    writer.Finish();
}

} // namespace

int main(int argc, char** argv) {
    const bool preview = argc == 5 && std::string(argv[3]) == "--png";
    if (argc != 3 && !preview) {
        std::fprintf(stderr, "usage: zy2d-manualpdf SOURCE OUTPUT [--png FOLDER]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zy2d-manualpdf: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<Block> blocks = ParseSource(in);
    if (blocks.empty() || blocks.front().kind != Kind::Title) {
        std::fprintf(stderr, "zy2d-manualpdf: %s does not begin with a \"# \" title\n", argv[1]);
        return 1;
    }
    // The PDF is written beside its target and renamed at the end, so a failed run leaves an
    // existing output as it was.
    const std::string temporary = std::string(argv[2]) + ".part";
    cairo_surface_t* surface = cairo_pdf_surface_create(temporary.c_str(), kPageWidth, kPageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, blocks.front().text.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "zy2d-manualpdf");
    cairo_t* cr = cairo_create(surface);
    Draw(cr, surface, blocks, {});
    cairo_destroy(cr);
    // Finishing writes out what is still pending, so the status read afterwards covers those
    // writes too. It must be read before the surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "zy2d-manualpdf: writing %s failed: %s\n", argv[2],
                     cairo_status_to_string(status));
        std::remove(temporary.c_str());
        return 1;
    }
    if (preview) {
        // 1.5 times the page in points: 108 dpi
        cairo_surface_t* image =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kPageWidth * 1.5), int(kPageHeight * 1.5));
        cairo_t* pages = cairo_create(image);
        // The scale lets Draw keep its page points while the picture is 892 by 1263 pixels.
        cairo_scale(pages, 1.5, 1.5);
        // A new image surface starts out black; this whitens it for page 1, and Preview does so
        // for the pages after it.
        cairo_set_source_rgb(pages, 1, 1, 1);
        cairo_paint(pages);
        Draw(pages, image, blocks, argv[4]);
        cairo_destroy(pages);
        cairo_surface_destroy(image);
    }
    return 0;
}
