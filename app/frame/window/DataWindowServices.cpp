/*
 * Builds the pane that matches a requested kind and wires it to the data, images and text
 * functions this object holds. Panes get addresses of its members and lambdas that capture it, so
 * it must stay alive and in place for as long as they use them. A kind without a case yields null,
 * which callers have to expect.
 */
#include "app/frame/window/DataWindowServices.h"

#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataPreviewWnd.h"
#include "app/frame/window/DataPropertyWnd.h"

#include <stdexcept>

namespace zy {

DataWndBase* DataWindowServices::CreatePane(wxWindow* parent, int kind, int paneId) {
    switch (kind) {
    case DataWndBase::DataList: {
        // The list's refusals and questions are the user's: a program without its messages is
        // built wrong, not quietly mute.
        if (messages == nullptr) throw std::logic_error("the data list needs the program's messages");
        auto* pane = new DataListWnd(parent, paneId, text, *messages);
        DataListWnd::ExportServices exports;
        exports.image = &colorImage;
        exports.currentData = currentData;
        exports.outputSettings = outputSettings;
        exports.itemLists = itemLists;
        // The text function may be unset or return an empty string; both become nullopt, so the
        // list never receives an empty text as if it were real.
        exports.exportText = [this](unsigned id) -> std::optional<std::string> {
            std::string value = text ? text(static_cast<int>(id)) : std::string();
            if (value.empty()) return std::nullopt;
            return value;
        };
        exports.exportFolder = exportFolder;
        exports.menu = menu;
        pane->SetExportServices(std::move(exports));
        return pane;
    }
    case DataWndBase::DataPreview: {
        auto* pane = new DataPreviewWnd(parent, paneId, &drawing, text);
        // The width is read through a lambda at each call, so the preview follows later image
        // changes.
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
