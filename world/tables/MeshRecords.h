// The rows of the emotion mesh sets ("emotions.txt" with "emo.img"), the emotion clips
// ("demotions.txt") and the item meshes ("itemmesh.txt").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A mesh of a pet model to show or colour, as the drawables take it.
#include "gfx/models/ModelMeshInfo.h"

// A row of the emotion mesh sets or of the item meshes.
struct MeshSetRow {
    std::string name;
    // The pet type or NPC id of the section or file the row came from.
    int32_t model = 0;
    // Emotion id (EmotionIdOf) in the emotion sets, item id in the item meshes.
    int32_t key = 0;
    std::vector<ModelMeshInfo> meshes;
    std::string text;
    int32_t valueA = 0;
    int32_t valueB = 0;
};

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
