// What the pet status panel shows of the own pet, gathered by the shell from the game-server
// client's selected pet, the own avatar and its pet record (PetStatusProgram in app/).
#pragma once

#include <string>

struct PetStatusFacts {
    int species = 0;  // 0 to 5
    std::string nickname;
    int level = 0;  // of the own avatar; 0 without one
    int experience = 0;
    int satiety = 0;
    int cleanliness = 0;
    int health = 0;
    int stamina = 0;
    int satietyMax = 0;
    int cleanlinessMax = 0;
    int healthMax = 0;
    int staminaMax = 0;
    int expStillNeeded = 0;  // to the next level
    int expSpan = 0;         // of the current level
    std::string statusText;  // of the own pet record
    int power = 0;           // its mood figure
};

class PetStatusHost {
public:
    virtual ~PetStatusHost() = default;
    // The facts as they are now; members without a source stay as they were given.
    virtual void GetPetStatus(PetStatusFacts& facts) = 0;
};
