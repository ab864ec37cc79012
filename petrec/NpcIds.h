// Pet ids 100 to 999 are NPCs; they form the last age group.
#pragma once

constexpr int kPetFirstNpcId = 100;
constexpr int kPetLastNpcId = 999;
constexpr int kPetNpcAgeGroup = 7;
