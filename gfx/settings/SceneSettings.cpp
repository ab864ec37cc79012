/*
 * Turns the configuration text into the scene record. ReadSceneSettings collects the scene's keys
 * into a map, ApplySceneKeys converts them and builds the view matrix, and ReadSceneLights goes
 * through the light sections. Missing keys fall back to defaults, so no error is reported.
 */
#include "gfx/settings/SceneSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/core/TextSplit.h"
#include "foundation/data/IniSection.h"

const float kDefaultCameraEye[3] = {0.0f, -8.0f, 4.0f};
const float kDefaultCameraTarget[3] = {0.0f, 0.0f, 3.0f};

namespace {

const float kCameraUp[3] = {0.0f, 0.0f, -1.0f};
const int kLightSections = 9;

void Normalise(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A vector of almost no length is left alone, which avoids a division by zero.
    if (length > 1e-7f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

void Cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

int32_t ReadIntSetting(const SettingKeys& keys, const char* key, int32_t fallback)
{
    // The fallback is for a missing key only. A value that does not start with a number gives 0.
    auto found = keys.find(key);
    return found == keys.end() ? fallback : static_cast<int32_t>(std::atoi(found->second.c_str()));
}

float ReadFloatSetting(const SettingKeys& keys, const char* key, float fallback)
{
    auto found = keys.find(key);
    return found == keys.end() ? fallback : static_cast<float>(std::atof(found->second.c_str()));
}

bool ReadVectorSetting(const SettingKeys& keys, const char* key, float value[3])
{
    auto found = keys.find(key);
    if (found == keys.end())
        return false;
    std::vector<std::string> parts;
    // Counted before anything is written, so a bad value never changes part of the vector. "0, -8,
    // 4" counts as three.
    if (SplitByDelimiters(parts, found->second, " \t,") != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        value[i] = static_cast<float>(std::atof(parts[i].c_str()));
    return true;
}

void BuildLookAtMatrix(const float eye[3], const float target[3], const float up[3], float view[16])
{
    float z[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    Normalise(z);
    float x[3];
    // The order of the factors sets the handedness; swapping them would mirror the picture. The
    // result is shorter than 1 unless up and z are perpendicular, so it is normalised. y needs no
    // such step, being made of two perpendicular unit vectors.
    Cross(up, z, x);
    Normalise(x);
    float y[3];
    Cross(z, x, y);
    // clang-format off
    const float rows[16] = {
        x[0], y[0], z[0], 0.0f,
        x[1], y[1], z[1], 0.0f,
        x[2], y[2], z[2], 0.0f,
        -Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1.0f,
    };
    // clang-format on
    for (int i = 0; i < 16; ++i)
        view[i] = rows[i];
}

void ApplySceneKeys(const SettingKeys& keys, SceneSettings& settings)
{
    // Every field here is assigned, so a missing key brings back the default and not the record's
    // earlier value.
    settings.fps = ReadIntSetting(keys, "fps", 8);
    settings.mode = ReadIntSetting(keys, "mode", 1);
    settings.width = ReadIntSetting(keys, "width", 192);
    settings.height = ReadIntSetting(keys, "height", 192);
    settings.smooth = ReadIntSetting(keys, "smooth", 1) != 0;
    settings.sleepRatio = ReadFloatSetting(keys, "sleepRatio", 0.0f);
    // Filled with the defaults first, because ReadVectorSetting leaves them alone when a key is
    // missing or malformed.
    float eye[3] = {kDefaultCameraEye[0], kDefaultCameraEye[1], kDefaultCameraEye[2]};
    float target[3] = {kDefaultCameraTarget[0], kDefaultCameraTarget[1], kDefaultCameraTarget[2]};
    ReadVectorSetting(keys, "camPos", eye);
    ReadVectorSetting(keys, "camTarget", target);
    // The default camera gives x = (1, 0, 0) and a last row of about 0, 2.98, 8.43, 1.
    BuildLookAtMatrix(eye, target, kCameraUp, settings.view);
}

void ReadSceneLights(const std::string& configText, std::vector<SceneLight>& lights)
{
    // Reading again replaces the lights instead of adding to them.
    lights.clear();
    for (int i = 1; i <= kLightSections; ++i) {
        // The bare name, found wherever it first stands: "light1" is also the start of "light10".
        char section[16];
        std::snprintf(section, sizeof(section), "light%i", i);
        SettingKeys keys;
        // Skipped sections leave no gap: if only the second has keys, it becomes lights[0].
        if (ReadIniSectionMap(configText, section, keys, 0, ';') < 1)
            continue;
        SceneLight light;
        ReadVectorSetting(keys, "pos", light.position);
        ReadVectorSetting(keys, "lookat", light.lookAt);
        ReadVectorSetting(keys, "diffuse", light.diffuse);
        light.power = ReadFloatSetting(keys, "power", 1.0f);
        lights.push_back(light);
    }
}

void ReadSceneSettings(const std::string& configText, SceneSettings& settings)
{
    SettingKeys keys;
    // The result can be ignored, since an empty map simply yields the defaults.
    ReadIniSectionMap(configText, "[scene]", keys, 0, ';');
    ApplySceneKeys(keys, settings);
    ReadSceneLights(configText, settings.lights);
}
