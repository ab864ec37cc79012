#include <cmath>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "gfx/settings/SceneSettings.h"

namespace {

// p × M for a row vector p = (x, y, z, 1).
void Transform(const float m[16], const float p[3], float out[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
}

void ExpectVector(const float actual[3], float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual[0], x);
    EXPECT_FLOAT_EQ(actual[1], y);
    EXPECT_FLOAT_EQ(actual[2], z);
}

void ExpectDefaultCamera(const char* text)
{
    SceneSettings settings;
    ReadSceneSettings(text, settings);
    // Eye (0, -8, 4), target (0, 0, 3), up (0, 0, -1).
    const float s = std::sqrt(65.0f);
    // clang-format off
    const float expected[16] = {
        1, 0, 0, 0,
        0, -1 / s, 8 / s, 0,
        0, -8 / s, -1 / s, 0,
        0, 24 / s, 68 / s, 1,
    };
    // clang-format on
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(settings.view[i], expected[i], 1e-6f) << "element " << i;
    // The eye is the origin of the view, the target lies straight ahead.
    float at[3];
    Transform(settings.view, kDefaultCameraEye, at);
    for (float v : at)
        EXPECT_NEAR(v, 0.0f, 1e-5f);
    Transform(settings.view, kDefaultCameraTarget, at);
    EXPECT_NEAR(at[0], 0.0f, 1e-5f);
    EXPECT_NEAR(at[1], 0.0f, 1e-5f);
    EXPECT_NEAR(at[2], s, 1e-5f);
}

}  // namespace

TEST(SceneSettings, DefaultCameraLooksFromBehindAndAboveWithZDown)
{
    // No camera keys, or camera keys that are not three numbers each.
    for (const char* text : {"[scene]\r\nfps=12\r\n", "[scene]\r\ncamPos=1,2\r\ncamTarget=\r\n"}) {
        SCOPED_TRACE(text);
        ExpectDefaultCamera(text);
    }
}

TEST(SceneSettings, ConfiguredCameraPutsItsEyeAtTheOrigin)
{
    SceneSettings settings;
    ReadSceneSettings("[scene]\ncamPos = 3,,4, 5\ncamTarget=1 1 1\n", settings);
    const float eye[3] = {3, 4, 5};
    const float target[3] = {1, 1, 1};
    float at[3];
    Transform(settings.view, eye, at);
    for (float v : at)
        EXPECT_NEAR(v, 0.0f, 1e-5f);
    Transform(settings.view, target, at);
    EXPECT_NEAR(at[0], 0.0f, 1e-5f);
    EXPECT_NEAR(at[1], 0.0f, 1e-5f);
    EXPECT_NEAR(at[2], std::sqrt(4.0f + 9.0f + 16.0f), 1e-5f);
}

TEST(SceneSettings, VectorsNeedExactlyThreeNumbers)
{
    struct Case {
        const char* value;
        bool read;
        float x, y, z;
    };
    const Case cases[] = {
        {"1,,2,3", true, 1, 2, 3},   // an empty part between two commas does not count
        {"1\t2 ,3", true, 1, 2, 3},  // tabs, blanks and commas all separate
        {"-1.5 0.25 8", true, -1.5f, 0.25f, 8},
        {"1,2", false, 7, 8, 9},  // two numbers keep the default
        {"1,2,3,4", false, 7, 8, 9},
        {"", false, 7, 8, 9},
    };
    for (const Case& c : cases) {
        SettingKeys keys{{"v", c.value}};
        float value[3] = {7, 8, 9};
        EXPECT_EQ(ReadVectorSetting(keys, "v", value), c.read) << c.value;
        ExpectVector(value, c.x, c.y, c.z);
    }
    float value[3] = {7, 8, 9};
    EXPECT_FALSE(ReadVectorSetting(SettingKeys{}, "v", value));
    ExpectVector(value, 7, 8, 9);
}

TEST(SceneSettings, SceneKeysAndTheirDefaults)
{
    SceneSettings read;
    ReadSceneSettings(
        "[other]\nfps=99\n[scene]\n; a comment\nfps = 12\nmode=2\nwidth=256\nheight= 128\n"
        "smooth=0\nsleepRatio=0.25\n[light1]\npos=1 2 3\n",
        read);
    EXPECT_EQ(read.fps, 12);
    EXPECT_EQ(read.mode, 2);
    EXPECT_EQ(read.width, 256);
    EXPECT_EQ(read.height, 128);
    EXPECT_FALSE(read.smooth);
    EXPECT_FLOAT_EQ(read.sleepRatio, 0.25f);

    SceneSettings defaults;
    ReadSceneSettings("[other]\nfps=99\n", defaults);
    EXPECT_EQ(defaults.fps, 8);
    EXPECT_EQ(defaults.mode, 1);
    EXPECT_EQ(defaults.width, 192);
    EXPECT_EQ(defaults.height, 192);
    EXPECT_TRUE(defaults.smooth);
    EXPECT_FLOAT_EQ(defaults.sleepRatio, 0.0f);
    EXPECT_TRUE(defaults.lights.empty());
}

TEST(SceneSettings, LightsComeInTheOrderOneToNine)
{
    const std::string text =
        "[light3]\npower=3\n"
        "[scene]\nfps=8\n"
        "[light1]\npos=1,0,0\nlookat=0 1 0\ndiffuse=0.5 0.25 0\npower=1.5\n"
        "[light9]\npower=9\n"
        "[light2]\n; nothing but a comment\n"
        "[light5]\npos=5 5 5\n";
    std::vector<SceneLight> lights;
    ReadSceneLights(text, lights);
    ASSERT_EQ(lights.size(), 4u);  // light2 has no keys
    ExpectVector(lights[0].position, 1, 0, 0);
    ExpectVector(lights[0].lookAt, 0, 1, 0);
    ExpectVector(lights[0].diffuse, 0.5f, 0.25f, 0);
    EXPECT_FLOAT_EQ(lights[0].power, 1.5f);
    EXPECT_FLOAT_EQ(lights[1].power, 3.0f);
    // Keys a light does not name keep their defaults.
    ExpectVector(lights[1].position, 0, 0, 0);
    ExpectVector(lights[1].lookAt, 0, 0, 1);
    ExpectVector(lights[1].diffuse, 1, 1, 1);
    ExpectVector(lights[2].position, 5, 5, 5);
    EXPECT_FLOAT_EQ(lights[2].power, 1.0f);
    EXPECT_FLOAT_EQ(lights[3].power, 9.0f);
}

TEST(SceneSettings, ALightIsFoundWhereItsNameFirstStands)
{
    std::vector<SceneLight> lights;
    // light10 comes first: its header also holds the text "light1", so its keys are light 1's.
    ReadSceneLights("[light10]\npower=10\n[light1]\npower=1.5\n", lights);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_FLOAT_EQ(lights[0].power, 10.0f);

    // light10 is never read as a light of its own.
    ReadSceneLights("[light0]\npower=1\n[light2]\npower=2\n[light10]\npower=10\n", lights);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_FLOAT_EQ(lights[0].power, 10.0f);
    EXPECT_FLOAT_EQ(lights[1].power, 2.0f);
}
