// The program's answers to what a fight asks: tables, role and package through the avatar
// sources, scripts through the behaviour server, rounds through the game-server client and the
// score through the widget player.
#pragma once

#include "visit/PkFight.h"

class PkFightWorldProgram : public PkFightWorld {
public:
    const WorldMgr* World() override;
    const RoleRecord* OwnRole() override;
    std::vector<PackageItem> OwnFightItems() override;
    const TalkScriptDb* TalkDb() override;
    bool PlayScript(const TlkScriptEntry& entry, std::string* displayName) override;
    bool RequestPkRound(bool challenger, int32_t round, const PkChoice& own, const PkChoice& peer) override;
    void GetPkResult(int32_t& initiative, int32_t& outcome, int32_t& actions) override;
    std::vector<int32_t> PkGains() override;
    void ShowScoreWidget(const std::string& result, const std::string& text) override;
};
