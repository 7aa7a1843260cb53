/*
 * Builds the pane window for a requested kind and wires it to the texts, drawing and shared
 * rectangle held by this object, so that panes work on common state.
 */
#include "app/data/DataWindowServices.h"

#include "app/data/DataListWnd.h"
#include "app/data/DataPreviewWnd.h"
#include "app/data/DataPropertyWnd.h"

namespace zy {

DataWndBase* DataWindowServices::CreatePane(wxWindow* parent, int kind, int paneId) {
    switch (kind) {
    case DataWndBase::DataList:
        return new DataListWnd(parent, paneId, text, messages);
    case DataWndBase::DataPreview: {
        auto* pane = new DataPreviewWnd(parent, paneId, &drawing, text);
        // The width callback captures this, so the services object must still exist whenever the
        // callback runs.
        pane->SetVisibleArea(&sharedVisibleRect, [this] { return colorImage.Width(); });
        return pane;
    }
    case DataWndBase::DataProperty: {
        PropertyTextSources sources;
        sources.text = text;
        sources.exposureText = exposureText;
        sources.focusText = focusText;
        return new DataPropertyWnd(parent, paneId, std::move(sources), propertyMenuText);
    }
    default:
        return nullptr;
    }
}

} // namespace zy
