// The rows of the tables that describe the pets themselves: actions ("Actions.txt"), models
// ("Models.txt"), colour-slot parts ("MeshID%i.txt") and species ("RegPet.txt").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line of "Actions.txt".
struct ActionRow {
    // A posture id (PostureIdOf), or -1.
    int32_t posture = -1;
    // 0 the action's name, 1 to 6 its variant for pet types 0 to 5, 7 onward the NPC columns.
    std::vector<std::string> names;
};

// One line of "Models.txt", or an NPC's model row.
struct ModelBasicInfo {
    int32_t ageGroup = 0;
    int32_t petType = 0;
    std::string sexText;
    std::string text2;
    // The species' name as shown on pages and in pet titles.
    std::string speciesName;
    // The sex column as a number and as read.
    int32_t sexValue = 0;
    std::string sexValueText;
    // The model the drawable is built from; its "mesh" lines gave `meshes`.
    std::string modelEntry;
    std::string text3;
    std::vector<std::string> meshes;
};

// One colour slot of a species (or NPC) at an age group.
struct MeshPartRow {
    static constexpr int kMeshCount = 5;

    // 0 to 7; -1 in a row no file has filled.
    int32_t slot = -1;
    // 0x00BBGGRR; 0 for the species, fixed for NPCs by their skin file.
    uint32_t colour = 0;
    std::string name;
    // The meshes that take this slot's colour (empty names when fewer).
    std::string meshes[kMeshCount];
};

// One block of "RegPet.txt".
struct RegPetInfo {
    static constexpr int kColourSets = 3;
    static constexpr int kColours = 8;

    // The background movie of the species preview.
    std::string skin;
    int32_t values[2] = {};
    std::string modelA;
    std::string modelB;
    std::string intro;
    std::string texts[3];
    // The colour presets "theme1" to "theme3", 0x00BBGGRR each.
    uint32_t colourSets[kColourSets][kColours] = {};
};
