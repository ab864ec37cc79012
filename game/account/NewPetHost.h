// What the new-pet windows ask of the world beyond the game shell: a species' row of the new-pet
// table, the texts of its model row, the names of the pet's colour slots, and the system's colour
// dialog. The program hands its answer to the windows; tests hand their own. Without one the windows show
// no texts, no presets and no themes, and a swatch click changes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/WindowTypes.h"

struct NewPetRow {
    static constexpr int kThemes = 3;
    static constexpr int kColours = 8;

    std::string intro;
    // The colour themes "theme1" to "theme3", Windows colours (0x00BBGGRR).
    uint32_t themes[kThemes][kColours] = {};
    // The preset pictures (entries of "ui.zip") beside the theme buttons.
    std::string presets[kThemes];
};

// Texts of a species' model row at age group 0.
struct SpeciesTexts {
    std::string species;  // the species' name (fifth column)
    std::string sexWord;  // the sex word (sixth column)
    std::string sexText;  // the further display text shown as the sex (third column)
};

class NewPetHost {
public:
    virtual ~NewPetHost() = default;
    // False when the new-pet table has no row for the pet type.
    virtual bool FindNewPet(int petType, NewPetRow& out) = 0;
    // False when the model table has no row for the pet type at age group 0.
    virtual bool FindSpeciesTexts(int petType, SpeciesTexts& out) = 0;
    // The display name of colour slot 0-7 of the own pet's model; empty when unknown.
    virtual std::string ColourSlotName(int slot) = 0;
    // The system's colour dialog over the owner, starting at `colour`; true with the chosen colour
    // when the user pressed OK.
    virtual bool ChooseColour(HWND owner, uint32_t& colour) = 0;
};
