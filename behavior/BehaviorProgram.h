// Pet behaviour's face to the shell: it makes the behaviour server over the host the shell gives
// it and the drawable builder, and answers the shell from the live server (its board, its context
// variables, its talk-script executor, its widget player), and keeps the timed news and the desktop
// watcher.
#pragma once

#include <memory>

#include "behavior/BehaviorFace.h"

class Behavior;
class CBusinessInterface;
class GameClientWords;
class CNews;
class DesktopWatcher;

class BehaviorProgram : public BehaviorFace {
public:
    // Without the game-server client: no news and no learned words.
    BehaviorProgram();
    // News and the pet's learned words come from the client.
    explicit BehaviorProgram(CBusinessInterface& client);
    ~BehaviorProgram() override;

    // A null builder (no pet windows): the pets keep still and bubbles stay empty (GfxObjHelperNone).
    ServerBase* NewServer(BehControl* host, ClipBuilderHost* builder, const BehaviorSurroundings& with) override;
    void SetPreviewFile(const char* file) override;
    void AddTalkExecutor(DashBoardBase::Executor* executor) override;
    bool RunScriptFile(const char* file, const char* entry) override;
    bool AddDashboardEvent(ScriptVal* event) override;
    bool ReadContextInt(const char* name, int* value) override;
    bool EvaluateCondition(const std::string& condition, int* result) override;
    ScriptVal* DashboardRecord() override;
    bool ShowPetMessage(const char* text) override;
    void RemoveActor(int actor) override;
    TalkScriptDb* HostTalkDb() override;
    bool PlayScriptEntry(const TlkScriptEntry& entry, int priority, std::string* displayName) override;
    void ShowPkScore(const std::string& result, const std::string& text) override;
    void ShowActivityGains(int widget, const std::string& text) override;
    bool ServerRuns() override;
    void SetEventFilter(DashBoardBase::EventFilter* filter) override;
    void PresenceChanged(int oldState, int newState, int message) override;
    void CloseGlobalViewers() override;
    void NewsTick() override;
    bool RequestNews() override;
    void LoadDesktopWatcher() override;
    void DeleteDesktopWatcher() override;
    void TickDesktopWatcher() override;
    uint32_t RecycleBinValue() override;

private:
    CBusinessInterface* client_ = nullptr;
    std::unique_ptr<GameClientWords> words_;
    // The variable context of skill-event conditions.
    std::unique_ptr<Behavior> skillEvents_;
    std::unique_ptr<CNews> news_;
    std::unique_ptr<DesktopWatcher> watcher_;
};
