#pragma once

#include "app/frame/window/DataWndBase.h"

#include "shared/PixelRect.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <functional>
#include <optional>
#include <string>

namespace zy {

namespace views {
class DrawingLibrary;
}
class CZyButton;
class DataFile;
class FrameMediator;

// The square picture of the open data with its ranges, spots and the frame of the area the data
// view shows; dragging the frame scrolls the view.
class DataPreviewDisplay : public wxWindow {
public:
    static constexpr int kControlId = 20483;

    DataPreviewDisplay(wxWindow* parent, const views::DrawingLibrary* drawing);
    // The picture is worked with the mouse; Tab passes it by.
    bool AcceptsFocusFromKeyboard() const override { return false; }

    void SetRecord(const DataFile* record);
    const DataFile* Record() const { return m_record; }
    // Renders the picture when it is not ready, then repaints.
    void RefreshPicture();
    void ResetPicture() { m_ready = false; }
    bool PictureReady() const { return m_ready; }
    // Returns whether the value changed.
    bool SetSwitches(int ranges, int spots);
    int RangesSwitch() const { return m_ranges; }
    int SpotsSwitch() const { return m_spots; }
    void SetFrameMediator(FrameMediator* frame) { m_frame = frame; }
    // The shared visible area and the width of the image the data view shows.
    void SetVisibleArea(PixelRect* shared, std::function<int()> imageWidth);

    // The whole picture as it is painted, at the window's client size.
    wxImage Compose() const;

private:
    void Render();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void EndDrag();
    int ImageWidth() const;
    std::optional<PixelRect> CurrentFrame() const;

    const views::DrawingLibrary* m_drawing;
    const DataFile* m_record = nullptr;
    wxImage m_picture;
    bool m_ready = false;
    int m_ranges = 0;
    int m_spots = 0;
    PixelRect* m_shared = nullptr;
    std::function<int()> m_imageWidth;
    PixelRect m_dragFrame{0, 0, 0, 0};
    bool m_dragging = false;
    bool m_buttonDown = false;
    bool m_hover = false;
    wxPoint m_last;
    FrameMediator* m_frame = nullptr;
};

// The data preview pane: three image buttons (ranges, spots, copy) over the display.
class DataPreviewWnd : public DataWndBase {
public:
    enum Command { ShowRanges = 32772, ShowSpots = 32773, CopyPicture = 32854 };
    // Window ids stay below the toolkit's limit: the commands shifted down.
    static constexpr int ButtonId(int command) { return command - 30000; }

    DataPreviewWnd(wxWindow* parent, int paneId, const views::DrawingLibrary* drawing,
                   const std::function<std::string(int)>& text);

    void ShowData(CurrentData* data);
    void SetPreviewSettings(std::int16_t* ranges, std::int16_t* spots);
    void Toggle(int command);
    bool CopyToClipboard();
    DataPreviewDisplay* Display() const { return m_display; }
    void SetVisibleArea(PixelRect* shared, std::function<int()> imageWidth) {
        m_display->SetVisibleArea(shared, std::move(imageWidth));
    }
    bool DataPresent() const { return m_dataPresent; }
    int RangesSwitch() const { return m_ranges; }
    int SpotsSwitch() const { return m_spots; }

    void ShowCurrentData(CurrentData* data) override { ShowData(data); }
    void InvalidateDisplay() override { m_display->Refresh(false); }
    void ClearCurrentData() override;
    void SetOverlaySwitches(std::int16_t* ranges, std::int16_t* spots) override {
        SetPreviewSettings(ranges, spots);
    }

private:
    void AdjustLayout();
    void SyncButtons();
    void OnResize(wxSizeEvent& event);

    wxWindow* m_background = nullptr;
    DataPreviewDisplay* m_display = nullptr;
    CZyButton* m_rangesButton = nullptr;
    CZyButton* m_spotsButton = nullptr;
    CZyButton* m_copyButton = nullptr;
    std::int16_t* m_projectRanges = nullptr;
    std::int16_t* m_projectSpots = nullptr;
    int m_ranges = 0;
    int m_spots = 0;
    bool m_dataPresent = false;
};

} // namespace zy
