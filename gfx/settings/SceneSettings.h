// The graphics settings of the "[scene]" section of "config.txt" and the point lights of its
// "[light1]" to "[light9]" sections, read from the configuration text. Windows-free: both builds
// compile and test it; the graphics server fills its record with it at start-up.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/core/SkinInfo.h"

// One point light of the 3D pre-render.
struct SceneLight {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float lookAt[3] = {0.0f, 0.0f, 1.0f};
    float diffuse[3] = {1.0f, 1.0f, 1.0f};
    float power = 1.0f;
};

struct SceneSettings {
    int32_t fps = 8;
    // Row-major for row vectors; built from the camera keys.
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t mode = 1;
    // The size of every new viewer window.
    int32_t width = 192;
    int32_t height = 192;
    // The desktop work area at start-up.
    int32_t workWidth = 0;
    int32_t workHeight = 0;
    bool smooth = true;
    // The share of its time a 3D pre-render sleeps; the tick overwrites it.
    float sleepRatio = 0.0f;
    // The speech bubble's skin, given to every bubble viewer when a bubble is plugged.
    SkinInfo skin;
    std::vector<SceneLight> lights;
};

using SettingKeys = std::map<std::string, std::string>;

// atoi / atof of the key's value, or the default when the key is missing.
int32_t ReadIntSetting(const SettingKeys& keys, const char* key, int32_t fallback);
float ReadFloatSetting(const SettingKeys& keys, const char* key, float fallback);
// Three numbers separated by blanks, tabs or commas (empty parts do not count); `value` keeps what
// it holds unless there are exactly three. True when it was read.
bool ReadVectorSetting(const SettingKeys& keys, const char* key, float value[3]);

// The left-handed look-at view matrix, row-major for row vectors.
void BuildLookAtMatrix(const float eye[3], const float target[3], const float up[3], float view[16]);

// The eye and the point looked at when the configuration names none.
extern const float kDefaultCameraEye[3];
extern const float kDefaultCameraTarget[3];

// fps, mode, width, height, smooth, sleepRatio and the view matrix from the "[scene]" keys; the
// work-area size is not touched.
void ApplySceneKeys(const SettingKeys& keys, SceneSettings& settings);

// The lights of the sections "[light1]" to "[light9]" of the configuration text, in that order;
// a section without keys gives no light. Sections are matched by their whole bracketed header, so
// "[light10]" is never read as light 1.
void ReadSceneLights(const std::string& configText, std::vector<SceneLight>& lights);

// The "[scene]" section and the lights of the configuration text into the record.
void ReadSceneSettings(const std::string& configText, SceneSettings& settings);
