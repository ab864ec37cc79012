// The program's answers to what a fight asks: tables, role and package through the avatar
// sources it is given (null: none), scripts and the score widget through pet behaviour, rounds through the game-server
// client.
#pragma once

#include "visit/PkFight.h"

class AvatarHost;
class BehaviorFace;
class CBusinessInterface;

class PkFightWorldProgram : public PkFightWorld {
public:
    PkFightWorldProgram(AvatarHost* sources, BehaviorFace& behaviour, CBusinessInterface& client)
        : sources_(sources), behaviour_(behaviour), client_(client)
    {
    }

    const WorldMgr* World() override;
    const RoleRecord* OwnRole() override;
    std::vector<PackageItem> OwnFightItems() override;
    const TalkScriptDb* TalkDb() override;
    bool PlayScript(const TlkScriptEntry& entry, std::string* displayName) override;
    bool RequestPkRound(bool challenger, int32_t round, const PkChoice& own, const PkChoice& peer) override;
    void GetPkResult(int32_t& initiative, int32_t& outcome, int32_t& actions) override;
    std::vector<int32_t> PkGains() override;
    void ShowScoreWidget(const std::string& result, const std::string& text) override;

private:
    AvatarHost* sources_;
    BehaviorFace& behaviour_;
    CBusinessInterface& client_;
};
