// The sample pet of the packed data set: its character loads whole, plays its animations and draws
// as a pet. Natively the walk's frames are also saved as pictures under the build folder, to look at.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "common/native/cal3d.h"
#include "foundation/data/ZipFileSystem.h"
#include "gfx/scene/MeshBuffers.h"
#include "gfx/scene/ModelCal.h"
#include "gfx/scene/ModelCalInst.h"
#include "gfx/scene/ModelN2.h"
#include "gfx/server/SceneSettings.h"
#include "outside/felbix3d/SoftRenderer.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

namespace {

// The 13 meshes the load test expects in the core model; MeshList makes one entry for each name.
const char* const kMeshes[] = {"body.cmf",   "head.cmf",   "ear_l.cmf", "ear_r.cmf",  "eye_l.cmf",
                               "eye_r.cmf",  "nose.cmf",   "tail.cmf",  "paw_fl.cmf", "paw_fr.cmf",
                               "paw_bl.cmf", "paw_br.cmf", "belly.cmf"};

// The first colour set of the sample species, per mesh (0x00BBGGRR): fur, white eyes, nose, belly.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    // Red takes the lowest byte: Rgb(240, 160, 80) gives 0x0050A0F0. Nothing is masked, so each
    // part must stay within 0 to 255.
    return r | g << 8 | b << 16;
}

// Members are destroyed in reverse order: the model goes before the index it was loaded through,
// and the index before the folder with its archive. When the archive cannot be read, loaded stays
// false, which the tests assert before they use the model.
struct SampleModel {
    TempFolder dir;
    ZipFileSystem index;
    ModelCal model;
    bool loaded = false;

    SampleModel()
    {
        std::ifstream in(std::string(FELBIX_SAMPLE_DATA_DIR) + "/model.zip", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. A file that cannot be opened gives an empty string, just like an
        // empty file.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            return;
        dir.WriteFile("model.zip", bytes);
        index.Init(dir.Path(), ".zip");
        // Must follow Init, since FindArchive looks the name up in the index.
        loaded = model.Load("cat_adult.cfg", index.FindArchive("cat_adult.cfg"), &index);
    }
};

std::vector<ModelMeshInfo> MeshList(bool coloured)
{
    std::vector<ModelMeshInfo> list;
    for (const char* name : kMeshes) {
        ModelMeshInfo info{};
        // Cuts a name that is too long for the field and still ends it with a zero.
        std::snprintf(info.name, sizeof(info.name), "%s", name);
        const std::string mesh = name;
        // Comparing three characters catches eye_l and eye_r but not ear_l. Ears, head, body, tail
        // and paws all fall through to the fur colour.
        info.colour = mesh.compare(0, 3, "eye") == 0 ? Rgb(40, 40, 40)
                      : mesh == "nose.cmf"           ? Rgb(255, 150, 160)
                      : mesh == "belly.cmf"          ? Rgb(250, 235, 210)
                                                     : Rgb(240, 160, 80);
        // The colour is filled in either way; this switch alone tells the two kinds of list apart.
        info.useColour = coloured ? 1 : 0;
        list.push_back(info);
    }
    return list;
}

// One frame of the pet over a light grey ground, seen by the graphics server's default camera and
// lit from above (-z), left and in front.
std::vector<uint8_t> Frame(ModelCalInst& inst, float dt, const std::vector<ModelMeshInfo>& list, int size)
{
    // Four bytes a pixel: size 192 gives 147456 bytes.
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4);
    // The walk test finds the pet by what differs from this 235, so the two must change together.
    for (size_t p = 0; p < pixels.size(); p += 4) {
        pixels[p] = pixels[p + 1] = pixels[p + 2] = 235;
        pixels[p + 3] = 255;
    }
    SceneSettings settings;
    // Without keys the settings take their defaults, the camera's view among them.
    ApplySceneKeys({}, settings);
    // The target only points into pixels, so the buffer must not be resized while the renderer
    // draws.
    RenderTarget target{pixels.data(), 4, uint32_t(size), uint32_t(size), {}, 2, 1};
    std::memcpy(target.view, settings.view, sizeof(target.view));
    // The last row is the position: x -5, y -9, z -4.
    const float light[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, -9, -4, 1};  // up is -z
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const RenderLight white{0, 1.0f, {1, 1, 1}, 1.0f};
    SoftRenderer renderer;
    renderer.SetTarget(&target);
    renderer.Begin();
    renderer.BeginFrame();
    // The light is set under its own matrix. The identity must be back before Render, or the pet
    // would be drawn with the light's shift.
    renderer.SetTransform(light);
    renderer.SetLight(&white);
    renderer.SetTransform(identity);
    // The time step goes in with the drawing, so inst carries its animation on from one Frame call
    // to the next.
    inst.Render(&renderer, dt, list);
    renderer.EndFrame();
    renderer.End();
    return pixels;
}

#ifndef _WIN32
void SavePng(const std::vector<uint8_t>& pixels, int size, const std::string& name)
{
    std::vector<uint32_t> argb;
    // The last row in memory is written first, which turns the picture over for the PNG.
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // Byte 0 is blue and byte 2 red, so a ground pixel becomes 0xFFEBEBEB.
            argb.push_back(uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    std::ofstream out(std::string(FELBIX_FRAMES_DIR) + "/" + name, std::ios::binary | std::ios::trunc);
    const std::string png = felbix_test::EncodePng(size, size, argb, false);
    out.write(png.data(), std::streamsize(png.size()));
}
#endif

// Counts pixels whose three colour bytes differ and leaves alpha out. Both pictures must have the
// same size, as the loop runs by the length of a.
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
    // The same action straight after itself is refused until ForgetAnimation clears what the
    // instance remembers.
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
        // A new instance for each list, so both runs start the walk from its beginning.
        ModelCalInst inst(&sample.model, list);
        ASSERT_TRUE(inst.PlayCycle("walk.caf"));
        std::vector<std::vector<uint8_t>> frames;
        // The first step is 0, so the frames stand at 0, 0.25, 0.5 and 0.75 seconds.
        for (int i = 0; i < 4; ++i)
            frames.push_back(Frame(inst, i == 0 ? 0.0f : 0.25f, list, size));
        // The pet covers a good part of the picture, and every quarter stride looks different.
        size_t covered = 0;
        // Looks at the first two colour bytes only; a pixel that differs in the third alone counts
        // as ground.
        for (size_t p = 0; p < frames[0].size(); p += 4)
            covered += frames[0][p] != 235 || frames[0][p + 1] != 235 ? 1 : 0;
        // 192 * 192 / 20 is 1843, so at least 1844 pixels must be covered.
        EXPECT_GT(covered, size_t(size * size / 20));
        for (int i = 1; i < 4; ++i)
            EXPECT_GT(Differing(frames[i - 1], frames[i]), size_t(100)) << i;
#ifndef _WIN32
        for (int i = 0; i < 4; ++i)
            SavePng(frames[size_t(i)], size,
                    std::string(coloured ? "walk" : "walk-materials") + std::to_string(i) + ".png");
#endif
    }
#ifndef _WIN32
    // These pictures are only saved, not compared. The first four letters of the action name them,
    // from idle0.png to wave2.png.
    for (const char* action : {"idle.caf", "wave.caf"}) {
        const std::vector<ModelMeshInfo> list = MeshList(true);
        ModelCalInst inst(&sample.model, list);
        ASSERT_TRUE(inst.PlayCycle(action));
        for (int i = 0; i < 3; ++i)
            SavePng(Frame(inst, i == 0 ? 0.0f : 0.4f, list, size), size,
                    std::string(action, 4) + std::to_string(i) + ".png");
    }
#endif
}
