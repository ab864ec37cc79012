// The pet's event board: the common board plus the queue of events waiting for the action models,
// how long ago each event name was first received and how often it was taken recently, the
// emotion tallies moved by every taken event, the learned-word texts, and the commands
// "getvar", "savetovar" and "savetodict".
#pragma once

#include <functional>
#include <map>

#include "behavior/board/DashBoardBase.h"
#include "behavior/board/EventFreq.h"
#include "behavior/board/EventQueue.h"
#include "foundation/sys/SysDateTime.h"

class DashBoard : public DashBoardBase {
public:
    static constexpr int kMaxEvents = 10;
    // "evtlastelapsetime" of the first event of a name.
    static constexpr int kNeverSeen = 16777215;

    using Clock = std::function<SysDateTime()>;

    // The clock gives the local time (SysDateTime::Now unless given).
    explicit DashBoard(BoardHost* host, Clock clock = Clock());
    ~DashBoard() override;

    // The learned word stored under the key's word ids, else the default.
    std::string TranslateText(const std::string& key, const std::string& defaultText) override;
    bool AddEvent(ScriptVal* event) override;
    ScriptVal* NextEvent() override;
    int EventCount() override;
    bool ExecuteCommand(const std::string& name, int actor, const std::vector<std::string>& params,
                        std::string& out) override;
    // Also forgets the queue (deleting its events), the frequencies and the first-seen times.
    void Clear() override;

    // The word files of the system values: the word-attribute file name is kept, the user word file
    // is not used. The board reads and writes neither.
    void SetWordFiles(const std::string& userWordFile, const std::string& wordAttrFile);
    const std::string& WordAttrFile() const { return wordAttrFile_; }

    // Answers Dash_CanWeGenBeh.
    EventQueue& Queue() { return queue_; }

private:
    SysDateTime Now() const;
    void SaveToDict(const std::vector<std::string>& params);

    EventQueue queue_;
    int maxEvents_ = kMaxEvents;
    std::map<std::string, SysDateTime> firstSeen_;
    EventFreq freq_;
    Clock clock_;
    std::string wordAttrFile_;
};
