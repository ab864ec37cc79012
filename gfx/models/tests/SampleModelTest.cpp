// The sample pet of the packed data set: its character loads whole, plays its animations and draws
// as a pet, at the size the pet tables give it, plainly visible in a pet window of the sample
// configuration. Natively the walk's frames are also saved as pictures under the build folder, to
// look at.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "common/native/cal3d.h"
#include "foundation/data/ZipFileSystem.h"
#include "gfx/draw/Transform.h"
#include "gfx/models/MeshBuffers.h"
#include "gfx/models/ModelCal.h"
#include "gfx/models/ModelCalInst.h"
#include "gfx/models/ModelN2.h"
#include "gfx/settings/SceneSettings.h"
#include "outside/felbix3d/SoftRenderer.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

namespace {

const char* const kMeshes[] = {"body.cmf",   "head.cmf",   "ear_l.cmf", "ear_r.cmf",  "eye_l.cmf",
                               "eye_r.cmf",  "nose.cmf",   "tail.cmf",  "paw_fl.cmf", "paw_fr.cmf",
                               "paw_bl.cmf", "paw_br.cmf", "belly.cmf"};

// The first colour set of the sample species, per mesh (0x00BBGGRR): fur, white eyes, nose, belly.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | g << 8 | b << 16;
}

struct SampleModel {
    TempFolder dir;
    ZipFileSystem index;
    ModelCal model;
    bool loaded = false;

    explicit SampleModel(const char* character = "cat_adult.cfg")
    {
        std::ifstream in(std::string(FELBIX_SAMPLE_DATA_DIR) + "/model.zip", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            return;
        dir.WriteFile("model.zip", bytes);
        index.Init(dir.Path(), ".zip");
        loaded = model.Load(character, index.FindArchive(character), &index);
    }
};

std::vector<ModelMeshInfo> MeshList(bool coloured)
{
    std::vector<ModelMeshInfo> list;
    for (const char* name : kMeshes) {
        ModelMeshInfo info{};
        std::snprintf(info.name, sizeof(info.name), "%s", name);
        const std::string mesh = name;
        info.colour = mesh.compare(0, 3, "eye") == 0 ? Rgb(40, 40, 40)
                      : mesh == "nose.cmf"           ? Rgb(255, 150, 160)
                      : mesh == "belly.cmf"          ? Rgb(250, 235, 210)
                                                     : Rgb(240, 160, 80);
        info.useColour = coloured ? 1 : 0;
        list.push_back(info);
    }
    return list;
}

std::string SampleText(const std::string& name)
{
    std::ifstream in(std::string(FELBIX_SAMPLE_SOURCE_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The cat's model scale for an age group: the line after the tag of its block in "MeshID<age>.txt"
// (the drawable builder scales every pet by it); 0 when the table has none.
float TableScale(int ageGroup)
{
    std::istringstream lines(SampleText("config/MeshID" + std::to_string(ageGroup) + ".txt"));
    std::string line;
    bool tagged = false;
    while (std::getline(lines, line)) {
        if (line.compare(0, 2, "//") == 0 || line.empty())
            continue;
        if (tagged)
            return float(std::atof(line.c_str()));
        tagged = line == "[0]" || line == "[0]\r";
    }
    return 0.0f;
}

// The grown cat's age group.
constexpr int kAdult = 5;

// One frame of the pet over a ground of the given grey (0: clear, as in a pet window), seen by the
// graphics server's default camera, lit from above (-z), left and in front, and scaled about the
// origin as the drawable builder scales a pet.
std::vector<uint8_t> Frame(ModelCalInst& inst, float dt, const std::vector<ModelMeshInfo>& list,
                           const SceneSettings& settings, float scale, uint8_t ground = 235)
{
    const int width = settings.width, height = settings.height;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t p = 0; p < pixels.size(); p += 4) {
        pixels[p] = pixels[p + 1] = pixels[p + 2] = ground;
        pixels[p + 3] = ground ? 255 : 0;
    }
    RenderTarget target{pixels.data(), 4, uint32_t(width), uint32_t(height), {}, 2, 1};
    std::memcpy(target.view, settings.view, sizeof(target.view));
    const float light[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, -9, -4, 1};  // up is -z
    Transform placed;
    placed.scale = {scale, scale, scale};
    placed.flags |= Transform::kEuler | Transform::kOutOfDate;
    const RenderLight white{0, 1.0f, {1, 1, 1}, 1.0f};
    SoftRenderer renderer;
    renderer.SetTarget(&target);
    renderer.Begin();
    renderer.BeginFrame();
    renderer.SetTransform(light);
    renderer.SetLight(&white);
    renderer.SetTransform(placed.GetMatrix());
    inst.Render(&renderer, dt, list);
    renderer.EndFrame();
    renderer.End();
    return pixels;
}

// A square frame of the grown cat seen by the sample configuration's camera.
std::vector<uint8_t> Frame(ModelCalInst& inst, float dt, const std::vector<ModelMeshInfo>& list, int size)
{
    SceneSettings settings;
    ReadSceneSettings(SampleText("config/config.txt"), settings);
    settings.width = settings.height = size;
    return Frame(inst, dt, list, settings, TableScale(kAdult));
}

#ifndef _WIN32
void SavePng(const std::vector<uint8_t>& pixels, int width, int height, const std::string& name)
{
    std::vector<uint32_t> argb;
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            argb.push_back(uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    std::ofstream out(std::string(FELBIX_FRAMES_DIR) + "/" + name, std::ios::binary | std::ios::trunc);
    const std::string png = felbix_test::EncodePng(width, height, argb, false);
    out.write(png.data(), std::streamsize(png.size()));
}
#endif

// The box around a frame's drawn pixels (alpha not 0), in pixels from the picture's edges.
struct Drawn {
    int left, right, low, high;  // columns and rows (rows counted from the bottom line)
    size_t count;
    int Width() const { return count ? right - left + 1 : 0; }
    int Height() const { return count ? high - low + 1 : 0; }
};

Drawn DrawnBox(const std::vector<uint8_t>& pixels, int width, int height)
{
    Drawn box{width, -1, height, -1, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.low = std::min(box.low, y);
                box.high = std::max(box.high, y);
                ++box.count;
            }
    return box;
}

size_t Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t count = 0;
    for (size_t p = 0; p < a.size(); p += 4)
        count += std::memcmp(&a[p], &b[p], 3) != 0 ? 1 : 0;
    return count;
}

}  // namespace

TEST(SampleModel, TheCatLoadsWholeAndPlaysItsActions)
{
    SampleModel sample;
    ASSERT_TRUE(sample.loaded) << "model.zip is not in " << FELBIX_SAMPLE_DATA_DIR;
    CalCoreModel* core = sample.model.GetCoreModel();
    ASSERT_NE(core->getCoreSkeleton(), nullptr);
    EXPECT_EQ(core->getCoreMeshCount(), 13);
    EXPECT_EQ(core->getCoreMaterialCount(), 4);
    for (const char* action : {"idle.caf", "walk.caf", "wave.caf"})
        EXPECT_GT(sample.model.GetAnimationDuration(action), 0.5f) << action;

    const std::vector<ModelMeshInfo> list = MeshList(true);
    ModelCalInst inst(&sample.model, list);
    EXPECT_TRUE(inst.PlayAction("wave.caf"));
    EXPECT_FALSE(inst.PlayAction("wave.caf"));
    inst.ForgetAnimation();
    EXPECT_TRUE(inst.PlayAction("wave.caf"));
    EXPECT_TRUE(inst.PlayCycle("walk.caf"));

    ModelN2 bowl;
    EXPECT_TRUE(bowl.Load("bowl.smf", "", &sample.index));
    int count = 0, faces = 0;
    EXPECT_EQ(bowl.GetMesh(0, MeshBuffers::ShapePositions(), count, MeshBuffers::ShapeFaces(), faces), 1);
    EXPECT_GT(faces, 0);
}

TEST(SampleModel, TheWalkMovesTheCatsLegsFrameByFrame)
{
    SampleModel sample;
    ASSERT_TRUE(sample.loaded) << "model.zip is not in " << FELBIX_SAMPLE_DATA_DIR;
    const int size = 192;
    for (bool coloured : {true, false}) {
        const std::vector<ModelMeshInfo> list = MeshList(coloured);
        ModelCalInst inst(&sample.model, list);
        ASSERT_TRUE(inst.PlayCycle("walk.caf"));
        std::vector<std::vector<uint8_t>> frames;
        for (int i = 0; i < 4; ++i)
            frames.push_back(Frame(inst, i == 0 ? 0.0f : 0.25f, list, size));
        // The pet covers a good part of the picture, and every quarter stride looks different.
        size_t covered = 0;
        for (size_t p = 0; p < frames[0].size(); p += 4)
            covered += frames[0][p] != 235 || frames[0][p + 1] != 235 ? 1 : 0;
        EXPECT_GT(covered, size_t(size * size / 20));
        for (int i = 1; i < 4; ++i)
            EXPECT_GT(Differing(frames[i - 1], frames[i]), size_t(100)) << i;
#ifndef _WIN32
        for (int i = 0; i < 4; ++i)
            SavePng(frames[size_t(i)], size, size,
                    std::string(coloured ? "walk" : "walk-materials") + std::to_string(i) + ".png");
#endif
    }
#ifndef _WIN32
    for (const char* action : {"idle.caf", "wave.caf"}) {
        const std::vector<ModelMeshInfo> list = MeshList(true);
        ModelCalInst inst(&sample.model, list);
        ASSERT_TRUE(inst.PlayCycle(action));
        for (int i = 0; i < 3; ++i)
            SavePng(Frame(inst, i == 0 ? 0.0f : 0.4f, list, size), size, size,
                    std::string(action, 4) + std::to_string(i) + ".png");
    }
#endif
}

// The pet as the program shows it: every age group's character from the model table, scaled by its
// model scale from the pet tables, in a pet window of the sample configuration's size seen by its
// camera. A desktop pet must be plainly visible, and whole through its actions.
TEST(SampleModel, EveryAgeOfTheCatStandsPlainlyInThePetWindow)
{
    SceneSettings settings;
    ReadSceneSettings(SampleText("config/config.txt"), settings);
    const int width = settings.width, height = settings.height;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    std::istringstream models(SampleText("config/Models.txt"));
    std::string line;
    int ages = 0;
    while (std::getline(models, line)) {
        // Age group, pet type, three texts, sex value, character entry, text.
        std::istringstream pieces(line);
        int age = -1, type = -1;
        std::string sex, stage, name, value, character;
        if (!(pieces >> age >> type >> sex >> stage >> name >> value >> character) || type != 0)
            continue;
        ++ages;
        const float scale = TableScale(age);
        ASSERT_GT(scale, 0.0f) << "MeshID" << age << ".txt";
        SampleModel sample(character.c_str());
        ASSERT_TRUE(sample.loaded) << character;
        const std::vector<ModelMeshInfo> list = MeshList(true);
        for (const char* action : {"idle.caf", "walk.caf", "wave.caf"}) {
            ModelCalInst inst(&sample.model, list);
            ASSERT_TRUE(inst.PlayCycle(action));
            for (int i = 0; i < 6; ++i) {
                const std::vector<uint8_t> frame = Frame(inst, i == 0 ? 0.0f : 0.3f, list, settings, scale, 0);
                const Drawn box = DrawnBox(frame, width, height);
                SCOPED_TRACE("age " + std::to_string(age) + ", " + action + " frame " + std::to_string(i));
                // A kitten covers well over a third of the window's height, the grown cat half of it.
                EXPECT_GE(box.Height(), height * (age >= kAdult ? 50 : 40) / 100);
                EXPECT_GE(box.Width(), width * 35 / 100);
                EXPECT_GT(box.count, size_t(width) * size_t(height) / (age >= kAdult ? 10 : 16));
                // Nothing cut off at the window's edges.
                EXPECT_GT(box.left, 0);
                EXPECT_LT(box.right, width - 1);
                EXPECT_GT(box.low, 0);
                EXPECT_LT(box.high, height - 1);
#ifndef _WIN32
                if (i == 0 && std::string(action) == "idle.caf")
                    SavePng(frame, width, height, "pet-window-age" + std::to_string(age) + ".png");
#endif
            }
        }
    }
    EXPECT_EQ(ages, 7);
}
