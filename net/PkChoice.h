// One side's choice for a fight round: built by the two-pet session for its own pet, received
// from the buddy for the other.
#pragma once

#include <cstdint>
#include <string>

struct PkChoice {
    static constexpr int32_t kSkillKeyFirst = 990000;
    static constexpr int32_t kSkillKeyLast = 999999;
    // Bound of every number a choice carries besides its ids; pet numbers stay far below it.
    static constexpr int32_t kMaxNumber = 999999;

    int32_t roleId = 0;
    int32_t kind = 0;  // 0 for a skill key, else 1
    int32_t key = 0;
    int32_t value = 0;
    int32_t attribute = 0;
    int32_t attributes[11] = {};
    int32_t powerMax = 0;
    int32_t tail = 0;
    std::string text1;
    std::string text2;
};

// Whether a choice received from a buddy may go into our round request: its texts hold no
// separator of the body (';' between groups, ',' inside them) and its numbers are in range (a
// positive role id, kind 0 exactly for skill keys, keys and pet numbers from 0 to kMaxNumber).
// False, with the reason, otherwise.
bool CheckPkChoice(const PkChoice& choice, std::string& reason);
