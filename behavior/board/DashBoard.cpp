/*
 * Queues events for the pet and annotates them on the way through. AddEvent writes the minutes
 * since the name was first received, asks the filter and queues; NextEvent pops, writes the recent
 * frequencies and moves the emotion tallies, leaving the resulting emotion among the board's
 * values. The learned-word lookups and the dictionary command go through the host's word table and
 * need a host. Commands not handled here go on to the base board.
 */
#include "behavior/board/DashBoard.h"

#include <cstdio>

#include "behavior/board/BehControl.h"
#include "behavior/board/BoardHost.h"
#include "behavior/board/Evt2Emotion.h"
#include "behavior/board/LearnedWords.h"
#include "behavior/board/WordTable.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"

namespace {

WordTable* HostWordTable(BoardHost* host)
{
    // Either link may be missing, a board without a host or a host without a control; both give
    // null, which callers treat as having no words.
    BehControl* control = host ? host->Control() : nullptr;
    return control ? control->GetWordTable() : nullptr;
}

}  // namespace

DashBoard::DashBoard(BoardHost* host, Clock clock)
    : DashBoardBase(host), queue_(kMaxEvents, host), clock_(std::move(clock))
{
}

DashBoard::~DashBoard() = default;

SysDateTime DashBoard::Now() const
{
    return clock_ ? clock_() : SysDateTime::Now();
}

std::string DashBoard::TranslateText(const std::string& key, const std::string& defaultText)
{
    WordTable* table = HostWordTable(host_);
    std::vector<int> ids;
    // No table, or a key that yields no word ids, means there is nothing to look up. Past this
    // test host_ is not null, because the table was reached through it.
    if (!table || table->TextToIds(key.c_str(), ids, '|') == 0)
        return defaultText;
    std::vector<int32_t> wordIds(ids.begin(), ids.end());
    const std::string learned = host_->Words().FindLearnedWord(wordIds);
    return learned.empty() ? defaultText : learned;
}

bool DashBoard::AddEvent(ScriptVal* event)
{
    // A full queue refuses before the event is changed or its name recorded. On false the event
    // still belongs to the caller.
    if (!event || queue_.Size() >= maxEvents_)
        return false;
    const std::string name = event->GetString("evtstring", "");
    if (!name.empty()) {
        const SysDateTime now = Now();
        auto seen = firstSeen_.find(name);
        if (seen == firstSeen_.end()) {
            // The time is recorded before the filter is asked, so a refused event also counts as
            // the first of its name.
            firstSeen_.emplace(name, now);
            event->SetInt("evtlastelapsetime", kNeverSeen);
        } else {
            // Measured from the first receipt, which is not moved later: events at 10:00, 10:05
            // and 10:30 get 16777215, 5 and 30. A clock set back would give negative minutes,
            // which become 0.
            const int64_t minutes = (now - seen->second).GetTotalMinutes();
            event->SetInt("evtlastelapsetime",
                          static_cast<int>(minutes > kNeverSeen ? kNeverSeen : (minutes < 0 ? 0 : minutes)));
        }
    }
    // Asked after the elapsed time is written, so the filter can test that value too.
    if (!FilterAccepts(*event))
        return false;
    return queue_.Add(event);
}

ScriptVal* DashBoard::NextEvent()
{
    ScriptVal* event = nullptr;
    if (!queue_.Pop(event))
        return nullptr;
    const std::string name = event->GetString("evtstring", "");
    // A nameless event is handed over as it is, with no frequencies and no effect on the tallies.
    if (name.empty())
        return event;

    const SysDateTime now = Now();
    freq_.Stamp(name, now);
    // This event has just been stamped, so one is taken off to count only the earlier ones: the
    // third within a minute gets 2.
    event->SetInt("evtminfreq", freq_.Count(name, EventFreq::kMinute, now) - 1);
    event->SetInt("evthourfreq", freq_.Count(name, EventFreq::kHour, now) - 1);

    if (ScriptVal* context = host_ ? host_->ContextVars() : nullptr) {
        BehControl* control = host_->Control();
        Evt2Emotion* table = control ? control->GetEventTable() : nullptr;
        // Without an event table the default row is used, and the emotion is still worked out and
        // stored.
        const EventDef row = table ? table->Find(name) : EventDef();
        GetVars().SetString("emotion", UpdateEmotionTallies(*context, row).c_str());
    }
    return event;
}

int DashBoard::EventCount()
{
    return queue_.Size();
}

bool DashBoard::ExecuteCommand(const std::string& name, int actor, const std::vector<std::string>& params,
                               std::string& out)
{
    if (name == "savetodict") {
        SaveToDict(params);
        return true;
    }
    if (name == "savetovar") {
        if (params.size() == 2) {
            GetVars().SetString(params[0].c_str(), params[1].c_str());
            Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightCyan, "savetovar : %s, %s\n", params[0].c_str(),
                params[1].c_str());
        }
        // A wrong number of parameters changes nothing but still counts as handled, so no executor
        // sees the command.
        return true;
    }
    if (name == "getvar") {
        if (!params.empty()) {
            // When the name is unknown, out keeps the text the caller passed in.
            ValueText(GetVars(), params[0], out);
            Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightCyan, "getvar : %s\n", out.c_str());
        }
        return true;
    }
    return DashBoardBase::ExecuteCommand(name, actor, params, out);
}

void DashBoard::SaveToDict(const std::vector<std::string>& params)
{
    if (params.size() != 2)
        return;
    {
        Log(LogLevel::kInfo, LogTag::kTlk, ConsoleColor::kBrightCyan, "savetodict : %s, %s\n", params[0].c_str(),
            params[1].c_str());
    }
    WordTable* table = HostWordTable(host_);
    std::vector<int> ids;
    if (!table || table->TextToIds(params[0].c_str(), ids, '|') == 0)
        return;
    std::vector<int32_t> wordIds(ids.begin(), ids.end());
    host_->Words().SaveWord(params[1], wordIds);
}

// The board's values and actor slots survive: the base part drops only the executors and the
// filter.
void DashBoard::Clear()
{
    firstSeen_.clear();
    queue_.Clear();
    freq_.Clear();
    DashBoardBase::Clear();
}

void DashBoard::SetWordFiles(const std::string&, const std::string& wordAttrFile)
{
    wordAttrFile_ = wordAttrFile;
}
