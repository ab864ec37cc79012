// The shell's answers to what instant messaging asks: the own IM record from the game-server
// client's selected role and profile, the pet events of a visit as script events, the tips of the
// program's message file said by the pet, the idle minutes of the system value table, the world's
// level table and the two-pet session over the pets' host of the program's world.
#pragma once

#include "im/IMHost.h"

class CBusinessInterface;

class IMHostProgram final : public IMHost {
public:
    // The two-pet sessions send their fight rounds through the client.
    explicit IMHostProgram(CBusinessInterface& client) : client_(client) {}

    void FillOwnRecord(PetInfo& own) override;
    void RaisePetEvent(const char* event, const char* attribute) override;
    std::string TipText(const char* key) override;
    bool SayPetMessage(const char* text) override;
    // 5 while there is no table.
    int AutoAwayMinutes() override;
    // The world's game tables.
    const PetLevelTable& Levels() override;
    multicat_t* NewTwoPetSession(im_manager_t& session) override;

private:
    // The window-free build has no two-pet sessions.
    [[maybe_unused]] CBusinessInterface& client_;
};
