// Recording stand-ins for what the boards ask of the behaviour server, its host and the game
// server's learned words, and a clock the tests move.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "behavior/board/BehControl.h"
#include "behavior/board/BoardHost.h"
#include "behavior/board/DashBoard.h"
#include "behavior/board/Evt2Emotion.h"
#include "behavior/board/LearnedWords.h"
#include "behavior/board/WordTable.h"
#include "foundation/script/ScriptVal.h"
#include "foundation/sys/SysDateTime.h"

namespace board_test {

class FakeWords : public LearnedWords {
public:
    // Learned texts by their sorted id lists.
    std::map<std::vector<int32_t>, std::string> learned;
    std::vector<std::vector<int32_t>> asked;
    std::vector<std::pair<std::string, std::vector<int32_t>>> saved;

    int64_t FindWordIds(const std::string& text) override
    {
        for (const auto& entry : learned)
            if (entry.second == text)
                return 1;
        return 0;
    }
    // Like the game-server client, it sorts the ids it is given.
    std::string FindLearnedWord(std::vector<int32_t>& ids) override
    {
        std::sort(ids.begin(), ids.end());
        asked.push_back(ids);
        auto found = learned.find(ids);
        return found == learned.end() ? std::string() : found->second;
    }
    bool SaveWord(const std::string& text, std::vector<int32_t>& ids) override
    {
        std::sort(ids.begin(), ids.end());
        saved.emplace_back(text, ids);
        return true;
    }
};

class FakeControl : public BehControl {
public:
    Evt2Emotion events;
    WordTable words;

    void OnPresenceChanged(int, int, int) override {}
    int GetActorOfPet(int) override { return -1; }
    int GetActorRow(int) override { return 0; }
    bool ResetAvatars() override { return true; }
    void ClearAvatars() override {}
    Evt2Emotion* GetEventTable() override { return &events; }
    TalkScriptDb* GetTalkDb() override { return nullptr; }
    WordTable* GetWordTable() override { return &words; }
};

class FakeHost : public BoardHost {
public:
    DashBoardBase* petBoard = nullptr;
    FakeControl control;
    ScriptVal context;
    FakeWords words;
    std::vector<int> released;
    // Priorities of queued behaviours that are not playing.
    std::vector<int> waitingBehaviours;
    std::vector<std::pair<int, int>> drops;

    DashBoardBase* PetBoard() override { return petBoard; }
    void ReleaseActor(int actor) override { released.push_back(actor); }
    BehControl* Control() override { return &control; }
    ScriptVal* ContextVars() override { return &context; }
    LearnedWords& Words() override { return words; }
    int CountBehaviorsAbove(int prio) override
    {
        int n = 0;
        for (int p : waitingBehaviours)
            n += p > prio ? 1 : 0;
        return n;
    }
    void DropBehaviors(int eventPrio, int addType) override { drops.emplace_back(eventPrio, addType); }
};

// A clock that stands still until the test moves it.
struct TestClock {
    std::shared_ptr<SysDateTime> now = std::make_shared<SysDateTime>(2026, 3, 14, 9, 0, 0);

    DashBoard::Clock Get() const
    {
        auto shared = now;
        return [shared] { return *shared; };
    }
    void Advance(int64_t seconds) { now->ticks += seconds * 10000000LL; }
};

// A new event as the shell's producer makes it.
inline ScriptVal* MakeEvent(const std::string& name, int prio, int addType, const std::string& tag = "")
{
    auto* event = new ScriptVal;
    event->SetString("evtstring", name.c_str());
    event->SetInt("evtprio", prio);
    event->SetInt("evtaddtype", addType);
    event->SetInt("counter", 0);
    if (!tag.empty())
        event->SetString("tag", tag.c_str());
    return event;
}

}  // namespace board_test
