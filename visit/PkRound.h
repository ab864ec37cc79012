// One side's choice and round script in a fight round, and the form in which a client sends its
// round to the buddy (little-endian integers, texts as a 16-bit length and the bytes). The
// buddy's round is outside input: it is decoded without reading beyond the data and its numbers
// are range-checked before they drive the local fight or go to the map server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/PkChoice.h"

struct PkRound {
    static constexpr int kAttributeCount = 11;

    bool scriptFinished = false;  // this side's script has finished playing here
    bool scriptStarted = false;   // this side's script has been started here
    int32_t petId = 0;            // the role id at the map server
    int32_t kind = 0;             // 0 for a skill, 1 for an item
    int32_t choice = 0;           // skill id or item id
    int32_t skillLevel = 0;
    int32_t skillBonus = 0;
    int32_t attributes[kAttributeCount] = {};
    int32_t extra = 0;
    // Carried to the map server for the buddy; never set by the session.
    int32_t tail = 0;
    std::string text1;
    std::string text2;
    std::string fileName;  // round script: talk file and script name
    std::string scriptName;
    int32_t itemEntry = 0;  // package entry key of a chosen item, 0 for a skill

    // Resets the flags, kind, choice, skill level and item entry; the rest stays until rewritten.
    void Clear();
    // The file name followed by the script name: how a played round script is recognised.
    std::string ScriptKey() const { return fileName + scriptName; }
};

// The wire form of a round, as it stands (no fields are filled in).
std::string EncodePkRound(const PkRound& round);
// Reads a buddy's round into `round` and appends "F" to its script name (the answering half is
// played here). False, with `round` untouched, when the body is cut short, holds more than eleven
// attributes or carries numbers out of range.
bool DecodePkRound(const std::string& body, PkRound& round);
// The round as the map server request takes it.
PkChoice ToPkChoice(const PkRound& round);
