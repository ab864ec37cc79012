// Pet behaviour's face until behaviour is built: it logs "not built yet" where the shell asks for
// work and answers that there is no server, board or context.
#pragma once

#include "behavior/BehaviorFace.h"

class BehaviorNotBuilt : public BehaviorFace {
public:
    ServerBase* NewServer() override;
    void SetPreviewFile(const char*) override {}
    void AddTalkExecutor() override {}
    bool RunScriptFile(const char* file, const char* entry) override;
    bool AddDashboardEvent(ScriptVal* event) override;
    bool ReadContextInt(const char* name, int* value) override;
    bool EvaluateCondition(const std::string& condition, int* result) override;
    ScriptVal* DashboardRecord() override;
    void ShowPetTip(const char* tipId, int value) override;
    void NewsTick() override {}
    bool RequestNews() override;
    void LoadDesktopWatcher() override {}
    void DeleteDesktopWatcher() override {}
    void TickDesktopWatcher() override;
    uint32_t RecycleBinValue() override;
};
