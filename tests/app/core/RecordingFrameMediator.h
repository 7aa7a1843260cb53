/*
 * Gives tests a main window without a screen: requests from the project become texts in one list,
 * which a test can compare as a whole, order included. Requests that are not recorded do nothing
 * or return a fixed answer, so they leave no trace in the list. A hook lets a test step in while a
 * command is being sent.
 */
#pragma once

#include "app/core/FrameMediator.h"

#include <functional>
#include <string>
#include <vector>

// A main window that records what the project asks of it, in order, as short texts.
class RecordingFrameMediator : public zy::FrameMediator {
public:
    // The list grows until a test clears it. Tests compare the exact texts, for example "Send
    // 61220", so a change of wording here breaks them.
    std::vector<std::string> calls;
    // Runs on every sent command, so a test can read the project's state at that moment.
    std::function<void(int)> onSend;

    void ShowDataList(zy::DataCatalog*) override { calls.push_back("ShowDataList"); }
    int NotifyActiveView(int type, int a, int b) override {
        calls.push_back("NotifyActiveView " + std::to_string(type) + " " + std::to_string(a) + " " +
                        std::to_string(b));
        return 1;
    }
    int OpenData(std::string) override { return 0; }
    void SelectData(int) override {}
    int LoadDataFile(std::string) override { return 0; }
    void RefreshDataPanes(int) override {}
    zy::FileRefusal AddDataFile(std::string) override { return {}; }
    void RefreshDataList() override {}
    void RemoveDataEntry(std::string) override {}
    void RenameDataEntry(std::string, std::string) override {}
    bool SetDataName(std::string, std::string) override { return true; }
    void RescanDataFolder() override {}
    void ClearDataCatalog() override {}
    void ShowDataPreview(zy::CurrentData* data) override { calls.push_back(Shown("ShowDataPreview", data)); }
    void EditEvaluationCondition() override {}
    void EditDataSettings() override {}
    int HaveSameResolution() override { return 0; }
    void ShowProjectFolder(std::string folder) override { calls.push_back("ShowProjectFolder " + folder); }
    void ClearDataList() override { calls.push_back("ClearDataList"); }
    void InvalidatePreview() override {}
    void RefreshObservationPanel() override {}
    void ShowDataProperties(zy::CurrentData* data) override {
        calls.push_back(Shown("ShowDataProperties", data));
    }
    void ClearDataProperties() override { calls.push_back("ClearDataProperties"); }
    void SetStatus(std::string text, int progress) override {
        calls.push_back("SetStatus " + text + " " + std::to_string(progress));
    }
    void SetModified() override { calls.push_back("SetModified"); }
    void UpdateCommandState() override { calls.push_back("UpdateCommandState"); }
    std::string ChangeSyncFrequency(int, int, double) override { return {}; }
    void SendCommand(int id) override {
        calls.push_back("Send " + std::to_string(id));
        // The command is already the last entry of calls when the hook runs. The check is needed
        // because calling an empty std::function throws.
        if (onSend) onSend(id);
    }
    // Posting does not run onSend.
    void PostCommand(int id) override { calls.push_back("Post " + std::to_string(id)); }

private:
    // Defined below the class, after the header that gives CurrentData its members, and inline so
    // that several test sources can include it.
    static std::string Shown(const char* what, zy::CurrentData* data);
};

#include "app/core/CurrentData.h"

inline std::string RecordingFrameMediator::Shown(const char* what, zy::CurrentData* data) {
    std::string text = what;
    // A null pointer and a CurrentData without a dataFile both read as none.
    text += data != nullptr && data->dataFile != nullptr ? " data" : " none";
    return text;
}
