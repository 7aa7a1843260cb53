/*
 * Writes texts and numbers into the panel's region list, spot tabs and result table.
 * ObservationListTexts prepares the cell texts of the regions and results, and this code places
 * them and fits the columns. The selected spot tab decides which results the table shows, so the
 * tabs have to be up to date before FillSpotResultList runs. Missing data or callbacks lead to a
 * shorter list or a return code rather than a failure.
 */
#include "app/views/window/ObservationPanelLists.h"

#include "app/controls/CZyDynamicTab.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/core/ColorImage.h"
#include "app/core/DpiScale.h"
#include "app/views/DataTextExport.h"
#include "app/views/ObservationListTexts.h"
#include "app/views/window/CImgViewDlg.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace zy {

// Returns 0, or 7 when a spot has no region in the image. With rebuild 0 the existing rows stay
// and only their values and selection are renewed.
int ObservationPanelLists::FillSpotList(int rebuild) {
    const ViewDisplaySettings& s = *m_panel.m_settings;
    // Stays raised while code, not the user, changes rows and selection. It is lowered only at the
    // end, so a return added in between would leave it set.
    m_panel.m_filling = true;
    if (rebuild != 0) {
        m_panel.m_regionList->DeleteAllItems();
        for (std::size_t i = 0; i < s.spots.size(); ++i)
            m_panel.m_regionList->InsertItem(static_cast<int>(i), wxString::Format("%d", s.spots[i].number));
    }
    int result = 0;
    const DataOutputSettings output = m_panel.Output();
    // Without a rebuild the list may have more or fewer rows than there are spots; only rows that
    // have both are touched.
    const int rows = std::min<int>(m_panel.m_regionList->GetItemCount(), static_cast<int>(s.spots.size()));
    for (int i = 0; i < rows; ++i) {
        const SpotEntry& entry = s.spots[std::size_t(i)];
        // After the first spot without a region no further values are written, but the loop goes
        // on so that each row still gets its selection.
        if (result == 0) {
            const std::vector<ColorImage::ImageRegion>* regions =
                m_panel.m_services.image != nullptr ? &m_panel.m_services.image->Regions() : nullptr;
            // Spot numbers start at 1 and the regions at index 0. With three regions the numbers 1
            // to 3 are valid and 4 gives the result 7.
            if (regions == nullptr || entry.number < 1 || entry.number > int(regions->size())) {
                result = 7;
            } else {
                const auto cells = ObservationListTexts::RegionCells(
                    (*regions)[std::size_t(entry.number - 1)], s.quantity, output);
                // Column 0 holds the spot's number, so the six values go to columns 1 to 6.
                for (int c = 0; c < 6; ++c)
                    m_panel.m_regionList->SetItemText(i, c + 1, wxString::FromUTF8(cells[std::size_t(c)]));
            }
        }
        // Outside region mode 1 this deselects the row, whatever its stored check mark says.
        m_panel.m_regionList->SelectItem(i, s.regionMode == 1 && entry.checked != 0);
    }
    // values of six digits and more do not fit the columns drawn for the usual ones
    m_panel.m_regionList->WidenColumnsToCells();
    m_panel.m_filling = false;
    return result;
}

// The tabs are labelled by position, 1 to n, not by the spot's own number. The index of the
// selected tab is what FillSpotResultList uses to find the results.
int ObservationPanelLists::BuildSpotTabs() {
    m_panel.m_spotTabs->RemoveAllTabs();
    for (std::size_t i = 0; i < m_panel.m_settings->spots.size(); ++i)
        m_panel.m_spotTabs->AddTab(wxString::Format("%d", int(i + 1)));
    m_panel.m_spotTabs->RecalcLayout();
    m_panel.m_spotTabs->Refresh(false);
    return 0;
}

// Settles the headings first and then the values. Without data it still returns 0, leaving an
// empty table under correct headings.
int ObservationPanelLists::FillSpotResultList(int rebuildColumns) {
    m_panel.m_resultList->DeleteAllItems();
    const DisplayItemLists lists =
        m_panel.m_services.itemLists ? m_panel.m_services.itemLists() : DisplayItemLists{};
    const auto texts = [this](unsigned id) {
        return m_panel.m_services.text ? m_panel.m_services.text(id) : std::nullopt;
    };
    const std::vector<std::string> captions = ObservationListTexts::ResultCaptions(lists, texts);
    // Headings made for another choice of quantities (the project's before it was read, another
    // data's) would stand over the wrong values: they are made again whenever they differ.
    bool same = m_panel.m_resultList->GetColumnCount() == static_cast<int>(captions.size());
    // The column count is compared first, so this loop does not ask for a column that is not
    // there; it stops at the first difference.
    for (std::size_t c = 0; same && c < captions.size(); ++c)
        same = m_panel.m_resultList->GetColumnCaption(static_cast<int>(c)) == wxString::FromUTF8(captions[c]);
    if (rebuildColumns != 0 || !same)
        while (m_panel.m_resultList->GetColumnCount() > 0)
            m_panel.m_resultList->DeleteColumn(m_panel.m_resultList->GetColumnCount() - 1);
    // True on the first fill and after the removal above; otherwise the existing columns keep
    // their widths.
    if (m_panel.m_resultList->GetColumnCount() == 0) {
        const int dpi = m_panel.m_services.dpi;
        for (std::size_t c = 0; c < captions.size(); ++c) {
            // The last two columns are centred: with six captions these are c = 4 and 5. Adding 2
            // to c instead of subtracting it from the size avoids an unsigned wrap when there are
            // fewer than two captions.
            const bool first = c == 0, last = c + 2 >= captions.size();
            const wxString caption = wxString::FromUTF8(captions[c]);
            // A heading wider than the column would run into its neighbour (the Japanese headings of
            // the last two columns do): the column takes the heading's width and a margin.
            wxClientDC measure(m_panel.m_resultList);
            measure.SetFont(m_panel.m_resultList->GetLabelFont());
            // At 96 dpi a heading of 90 pixels needs 90 + 16 = 106 and so overrides the usual 80.
            const int width = std::max(ScaleByDpi(first ? 110 : 80, dpi),
                                       measure.GetTextExtent(caption).x + ScaleByDpi(16, dpi));
            m_panel.m_resultList->InsertColumn(static_cast<int>(c), caption, width,
                                               first || last ? wxALIGN_CENTER : wxALIGN_RIGHT);
        }
    }
    if (!m_panel.m_dataShown || m_panel.m_services.image == nullptr) return 0;
    const int range = m_panel.m_spotTabs->GetCurSel();
    const int spots = m_panel.m_services.spotCount ? m_panel.m_services.spotCount(range) : -1;
    if (spots < 0) return 0;
    // The pointer taken below points into this vector, so it has to live until the table has been
    // built.
    const std::vector<RangeSpotResults> all = m_panel.m_services.image->GetSpotResults();
    // A tab without results passes a null pointer on, and the table is still built from the lists
    // and the spot count.
    const RangeSpotResults* results =
        range >= 0 && std::size_t(range) < all.size() ? &all[std::size_t(range)] : nullptr;
    const ObservationListTexts::ResultTable table = ObservationListTexts::SpotResultTable(
        lists, texts, spots, results, BoundSpotStatisticsCalculation(), m_panel.Output());
    // The first text of a row creates it, so each row needs at least one cell. Empty cells are
    // skipped, as a new row has nothing in them to overwrite.
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        m_panel.m_resultList->InsertItem(static_cast<int>(r), wxString::FromUTF8(table.rows[r][0]));
        for (std::size_t c = 1; c < table.rows[r].size(); ++c)
            if (!table.rows[r][c].empty())
                m_panel.m_resultList->SetItemText(static_cast<int>(r), static_cast<int>(c),
                                                  wxString::FromUTF8(table.rows[r][c]));
    }
    // The row names ("Std. deviation", "Min/Max ratio") are never cut either.
    wxClientDC rowMeasure(m_panel.m_resultList);
    rowMeasure.SetFont(m_panel.m_resultList->GetFont());
    int widestName = 0;
    for (const std::vector<std::string>& row : table.rows)
        if (!row.empty())
            widestName = std::max(widestName, rowMeasure.GetTextExtent(wxString::FromUTF8(row[0])).x);
    // At least the column's own width at the text's resolution: a column made while the list was
    // still small was cut to the list's width then.
    const int dpi = std::max(m_panel.m_services.dpi, TextDpi(m_panel.m_resultList));
    const int nameWidth = std::max(widestName + ScaleByDpi(16, dpi), ScaleByDpi(110, dpi));
    // The name column is only ever widened here. At 96 dpi a widest name of 100 pixels asks for
    // 116, and a column already wider than that is left alone.
    if (m_panel.m_resultList->GetColumnCount() > 0 && m_panel.m_resultList->GetColumnWidth(0) < nameWidth)
        m_panel.m_resultList->SetColumnWidth(0, nameWidth);
    m_panel.m_resultList->WidenColumnsToCells();
    return 0;
}

} // namespace zy
