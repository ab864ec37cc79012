// The rows that tell the drawable builder which meshes of a pet model to show or colour: the
// emotion mesh sets ("emotions.txt" with the image "emo.img"), the item meshes ("itemmesh.txt")
// and the emotion clips ("demotions.txt").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One mesh of a model as the drawable takes it: a fixed 64-byte name (at most 63 characters)
// and a colour 0x00BBGGRR. The world tables set the name and the colour only.
struct ModelMeshInfo {
    char name[64] = {};
    uint32_t color = 0;
    bool colorValid = false;
    int32_t kind = 0;

    // Copies at most 63 characters of the text; longer names are cut.
    void SetName(const std::string& text);
};

struct MeshSetRow {
    std::string name;
    int32_t model = 0;  // the pet type or NPC id of the section or file the row came from
    int32_t key = 0;    // emotions: the emotion id of the name; item meshes: the item id
    std::vector<ModelMeshInfo> meshes;
    std::string text;   // emotions only
    int32_t valueA = 0; // emotions only
    int32_t valueB = 0; // emotions only
};

// A named mesh and its value: an entry of a set in "emo.img", or a frame of an emotion clip.
struct ClipFrame {
    std::string name;
    int32_t value = 0;
};

struct EmotionClip {
    std::vector<ClipFrame> frames;
    std::string name;
    int32_t model = 0;
    bool loop = false;
};

// "sad" 0, "smile" 1, "angry" 2, "mild" 3, "boring" 4; any other name -1 (exact comparison).
int EmotionIdOf(const std::string& name);
