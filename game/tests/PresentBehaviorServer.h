// A behaviour server as far as the Flash window asks (the movie's commands pass only while one
// exists), for the tests of the windows that host movies.
#pragma once

#include <string>
#include <vector>

#include "behavior/board/BehaviorQueue.h"
#include "behavior/board/LearnedWords.h"

namespace flash_test {

class NoWords : public LearnedWords {
public:
    int64_t FindWordIds(const std::string&) override { return 0; }
    std::string FindLearnedWord(std::vector<int32_t>&) override { return std::string(); }
    bool SaveWord(const std::string&, std::vector<int32_t>&) override { return false; }
};

// A behaviour server as far as the Flash window asks: that one exists.
class PresentBehaviorServer : public BehaviorQueue {
public:
    PresentBehaviorServer() { BehaviorQueue::SetInstance(this); }
    ~PresentBehaviorServer() { BehaviorQueue::SetInstance(nullptr); }
    int CountBehaviorsAbove(int) override { return 0; }
    void DropBehaviors(int, int) override {}
    DashBoardBase* PetBoard() override { return nullptr; }
    void ReleaseActor(int) override {}
    BehControl* Control() override { return nullptr; }
    ScriptVal* ContextVars() override { return nullptr; }
    LearnedWords& Words() override { return words_; }
    void AddBeh(Behavior*, bool) override {}
    int QueueSize() override { return 0; }
    void RemoveActor(int) override {}

private:
    NoWords words_;
};

}  // namespace flash_test
