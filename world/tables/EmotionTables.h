// Reading the emotion image "emo.img", the emotion mesh sets ("emotions.txt" and the NPCs' own
// emotion files), the emotion clips ("demotions.txt") and the item meshes ("itemmesh.txt") from
// their bytes. GfxConfig fetches the entries and hands them here.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "world/tables/MeshRecords.h"

// The mesh sets of "emo.img" by their exact name.
using EmoImage = std::map<std::string, std::vector<ClipFrame>>;

// Reads the image: a u32 set count, then per set a u16 name length and the name, a u16 entry
// count (0 or above 32767: none) and per entry a u16 name length, the name and a u32 value, all
// little-endian. A name read twice keeps its last set. Reading stops at the end of the data; a
// set cut short keeps the entries read completely.
void ParseEmoImage(const unsigned char* data, size_t size, EmoImage& image);

// Appends the rows of an emotions file: "model <id>" lines switch the model (0 at the start),
// other lines are "<emotion> <set>" or "<emotion> <set> <text> <a> <b>" (blanks, ';' or tabs
// between), the set looked up in lower case in the image; a line of another shape is reported and skipped.
void ParseEmotions(const std::string& text, const EmoImage& image, std::vector<MeshSetRow>& rows);

// Empties `clips`, then reads the sections that begin at each "model": the model id, then lines
// "<name> <loop|once> <frame> <value> ..." ('/' cuts a comment) of at least 4 words.
void ParseEmotionClips(const std::string& text, std::vector<EmotionClip>& clips);

// Empties `rows`, then reads the sections that begin at each "model": the pet type, then lines
// "<item id> <mesh> <red> <green> <blue> ..." of at least 5 words, one mesh per four words.
void ParseItemMeshes(const std::string& text, std::vector<MeshSetRow>& rows);

// "sad" 0, "smile" 1, "angry" 2, "mild" 3, "boring" 4; any other name -1 (exact comparison).
int EmotionIdOf(const std::string& name);

// ASCII letters in lower case; the second byte of a GBK character is left as it is.
std::string LowerAsciiGbk(const std::string& text);
