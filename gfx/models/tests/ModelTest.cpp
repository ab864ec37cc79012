// The models: character descriptions, skeletal characters and their instances, static meshes,
// pictures, and the refusal of files that are cut short or lie.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "data/ZipBuilder.h"
#include "foundation/data/ZipFileSystem.h"
#include "gfx/models/CalFileCheck.h"
#include "gfx/models/MeshBuffers.h"
#include "gfx/models/ModelCal.h"
#include "gfx/models/ModelCalInst.h"
#include "gfx/models/ModelImg.h"
#include "gfx/models/ModelN2.h"
#include "gfx/models/SmfMesh.h"
#include "gfx/models/tests/CalBytes.h"
#include "outside/felbix3d/LoggedRenderer.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"

using namespace calbytes;

namespace {

// Records the materials and meshes handed to it.
class RecordingRenderer : public Renderer3D {
public:
    void Begin() override {}
    void End() override {}
    void BeginFrame() override {}
    void EndFrame() override {}
    void SetTarget(const RenderTarget*) override {}
    void Unused5() override {}
    // Copies the material, so a test can read it after Render has returned.
    void SetMaterial(const RenderMaterial* material) override { materials.push_back(*material); }
    void SetLight(const RenderLight*) override {}
    void SetTransform(const float*) override {}
    void Unused9() override {}
    void DrawMesh(const float* vertices, int vertexCount, const float*, const int* faces, int faceCount, int) override
    {
        // The counts are of vertices and triangles, not array elements, hence the times three: one
        // triangle arrives as 9 floats and 3 indices. The copies stay as drawn whatever the caller
        // does with its arrays afterwards.
        meshes.push_back(
            {std::vector<float>(vertices, vertices + vertexCount * 3), std::vector<int>(faces, faces + faceCount * 3)});
    }

    struct Drawn {
        std::vector<float> vertices;
        std::vector<int> faces;
    };
    std::vector<RenderMaterial> materials;
    std::vector<Drawn> meshes;
};

// Bone 0 is the root, marked by parent -1, and bone 1 hangs from it. The valid bone numbers are
// therefore 0 and 1; the file checks below pass 2 as the bone count and use bone 2 as an unknown
// one.
const std::vector<Bone> kBones = {{"root", -1, {0, 0, 0}}, {"tail", 0, {0, 1, 0}}};

// An archive folder with one "model.zip" of the given entries, and its index.
struct ModelArchive {
    // Declared before the index so that it outlives it: members are destroyed in reverse order.
    TempFolder dir;
    ZipFileSystem index;

    explicit ModelArchive(const std::map<std::string, std::string>& entries)
    {
        ZipBuilder zip;
        for (const auto& entry : entries)
            zip.Add(entry.first, entry.second);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(zip.Save(dir.Native("model.zip")));
        index.Init(dir.Path(), ".zip");
    }
    std::string Path() const { return dir.Path() + "model.zip"; }
};

// The entries of a small character: a skeleton, two meshes, a material and two animations.
std::map<std::string, std::string> Character(const std::string& cfg)
{
    // The cfg text decides which entries a model loads at first; the rest wait in the archive for
    // tests that request them later. The body has one submesh on bone 0 and the tail two on bone
    // 1, so both together draw three. The animations last 1 and 2 seconds.
    return {{"pet.cfg", cfg},
            {"pet.csf", Skeleton(kBones)},
            {"body.cmf", Mesh({Triangle(0)})},
            {"tail.cmf", Mesh({Triangle(1), Triangle(1)})},
            {"red.crf", Material(200, 10, 20, 255)},
            {"idle.caf", Animation(1.0f, {{0, {{0, {0, 0, 0}}, {1, {0, 0, 0}}}}})},
            {"wave.caf", Animation(2.0f, {{1, {{0, {0, 0, 0}}, {2, {1, 0, 0}}}}})}};
}

ModelMeshInfo Entry(const char* name, uint32_t colour = 0, uint32_t useColour = 0)
{
    ModelMeshInfo info{};
    // A name too long for the field is cut and still ends in a zero byte.
    std::snprintf(info.name, sizeof(info.name), "%s", name);
    info.colour = colour;
    info.useColour = useColour;
    return info;
}

}  // namespace

TEST(ModelCfg, LinesAsTheReaderSeesThem)
{
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    // The rules pinned here: blanks around key and value are dropped, a value ends at the first
    // blank after it, a line starting with # or lacking = gives nothing, and the last line counts
    // without a line end. A repeated key stays as separate lines in file order, and an empty value
    // still makes a line.
    const Case cases[] = {
        {"mesh=a.cmf\n", {{"mesh", "a.cmf"}}},
        {"mesh = a.cmf\n", {{"mesh", "a.cmf"}}},
        {" \tmesh\t=\t a.cmf  trailing\r\n", {{"mesh", "a.cmf"}}},
        {"#mesh=a.cmf\n", {}},
        {"  # mesh=a.cmf\n", {}},
        {"mesh a.cmf\n", {}},
        {"\r\nmesh=a.cmf", {{"mesh", "a.cmf"}}},
        {"scale=2.5\nmesh=a.cmf\nmesh=b.cmf", {{"scale", "2.5"}, {"mesh", "a.cmf"}, {"mesh", "b.cmf"}}},
        {"mesh=\n", {{"mesh", ""}}},
        {"\n\n\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const ModelCfgLine& line : ParseModelCfg(c.text))
            got.emplace_back(line.key, line.value);
        // Comparing whole vectors checks the order and the repeats as well as the texts.
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(ModelCal, LoadsTheLinesOfItsDescription)
{
    struct Case {
        const char* cfg;
        int meshes;
    };
    // The second case loads no mesh because one line is a comment and the other has no equals
    // sign. In the last, a mesh absent from the archive costs only itself: Load still succeeds and
    // the line after it is read, which leaves 1.
    const Case cases[] = {
        {"skeleton=pet.csf\nmesh=body.cmf\nmesh = tail.cmf\n", 2},
        {"skeleton=pet.csf\n#mesh=body.cmf\nmesh tail.cmf\n", 0},
        {"skeleton=pet.csf\nmesh=body.cmf\nmesh=tail.cmf", 2},
        {"skeleton=pet.csf\nmesh=missing.cmf\nmesh=body.cmf\n", 1},
    };
    for (const Case& c : cases) {
        ModelArchive archive(Character(c.cfg));
        ModelCal model;
        ASSERT_TRUE(model.Load("pet.cfg", archive.Path(), &archive.index)) << c.cfg;
        EXPECT_EQ(model.GetCoreModel()->getCoreMeshCount(), c.meshes) << c.cfg;
    }
}

TEST(ModelCal, KeepsItsValuesAndRefusesASecondSkeleton)
{
    ModelArchive archive(Character("scale=0.5\nmaterials=3\nskeleton=pet.csf\nmaterial=red.crf\nanimation=wave.caf\n"));
    ModelCal model;
    ASSERT_TRUE(model.Load("pet.cfg", archive.Path(), &archive.index));
    EXPECT_FLOAT_EQ(model.GetScale(), 0.5f);
    EXPECT_EQ(model.GetMaterials(), 3);
    CalCoreSkeleton* first = model.GetCoreModel()->getCoreSkeleton();
    ASSERT_NE(first, nullptr);
    // A model keeps its first skeleton: a second load reports -1, even for the same file, and the
    // pointer comparison below shows that the old one was not replaced.
    EXPECT_EQ(model.LoadSkeleton("pet.csf"), -1);
    EXPECT_EQ(model.GetCoreModel()->getCoreSkeleton(), first);
    EXPECT_FLOAT_EQ(model.GetAnimationDuration("wave.caf"), 2.0f);
    EXPECT_FLOAT_EQ(model.GetAnimationDuration("idle.caf"), 0.0f);  // not loaded yet
    // Loads the animation on demand, so the duration that was 0 above becomes 1 second below.
    EXPECT_TRUE(model.EnsureAnimation("idle.caf"));
    EXPECT_FLOAT_EQ(model.GetAnimationDuration("idle.caf"), 1.0f);
    EXPECT_FALSE(model.EnsureAnimation("nothing.caf"));
    // Asks Cal3D for the material of thread 0 and set 0. red.crf is the only one loaded, so its id
    // is 0.
    EXPECT_EQ(model.GetCoreModel()->getCoreMaterialId(0, 0), 0);
}

TEST(ModelCal, AMissingDescriptionDoesNotLoad)
{
    // The archive does hold a pet.cfg, an empty one; the name asked for below is what is absent.
    ModelArchive archive(Character(""));
    ModelCal model;
    EXPECT_FALSE(model.Load("other.cfg", archive.Path(), &archive.index));
}

TEST(ModelCalInst, PlayingTheCurrentAnimationAgainIsRefusedUntilItIsForgotten)
{
    ModelArchive archive(Character("skeleton=pet.csf\nanimation=idle.caf\nmesh=body.cmf\n"));
    ModelCal model;
    ASSERT_TRUE(model.Load("pet.cfg", archive.Path(), &archive.index));
    ModelCalInst inst(&model, {Entry("body.cmf")});
    EXPECT_TRUE(inst.PlayAction("idle.caf"));
    EXPECT_FALSE(inst.PlayAction("idle.caf"));
    // Loaded on first request, after the instance was made.
    EXPECT_TRUE(inst.PlayAction("wave.caf"));
    // The refusal goes by the animation's name, not by how it is played: wave.caf is current as an
    // action, so it cannot start as a cycle either until it is forgotten.
    EXPECT_FALSE(inst.PlayCycle("wave.caf"));
    EXPECT_FALSE(inst.PlayAction("nothing.caf"));
    inst.ForgetAnimation();
    EXPECT_TRUE(inst.PlayCycle("wave.caf"));
    RecordingRenderer renderer;
    // The list given here is empty, so the mesh counted below can only come from the list given to
    // the constructor.
    inst.Render(&renderer, 0.5f, {});
    EXPECT_EQ(renderer.meshes.size(), 1u);  // the body stayed attached through the new animation
}

TEST(ModelCalInst, MeshesOfTheListAreAttachedAndColoured)
{
    ModelArchive archive(Character("skeleton=pet.csf\nmaterial=red.crf\nmesh=body.cmf\n"));
    ModelCal model;
    ASSERT_TRUE(model.Load("pet.cfg", archive.Path(), &archive.index));
    // The tail is loaded by the instance; "ghost.cmf" does not exist and is left out.
    const std::vector<ModelMeshInfo> list = {Entry("BODY.CMF", 255, 1), Entry("tail.cmf", 0xFF0000, 0),
                                             Entry("ghost.cmf", 0, 1)};
    ModelCalInst inst(&model, list);
    RecordingRenderer renderer;
    inst.Render(&renderer, 0.0f, list);
    ASSERT_EQ(renderer.materials.size(), 3u);  // body, then the tail's two submeshes
    // Three groups of four floats, read on from ambient, each with blue first. Colour 255 is pure
    // red, so the middle group, the diffuse one, is 0, 0, 1, 1 and the groups around it are black.
    const float body[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ((&renderer.materials[0].ambient[0])[i], body[i]) << i;
    // Without the colour flag the material colours it, its red, green, blue bytes taken in the
    // renderer's order, blue first.
    EXPECT_FLOAT_EQ(renderer.materials[1].diffuse[0], 20 / 255.0f);
    EXPECT_FLOAT_EQ(renderer.materials[1].diffuse[1], 10 / 255.0f);
    EXPECT_FLOAT_EQ(renderer.materials[1].diffuse[2], 200 / 255.0f);
    EXPECT_FLOAT_EQ(renderer.materials[1].diffuse[3], 1.0f);
    EXPECT_EQ(renderer.meshes[0].faces, (std::vector<int>{0, 1, 2}));

    EXPECT_TRUE(inst.DetachMesh("tail.cmf"));
    // A mesh that was never attached cannot be detached.
    EXPECT_FALSE(inst.DetachMesh("ghost.cmf"));
    renderer.meshes.clear();
    // The list still names tail.cmf, yet only the body is drawn: Render does not attach a detached
    // mesh again.
    inst.Render(&renderer, 0.0f, list);
    EXPECT_EQ(renderer.meshes.size(), 1u);
    EXPECT_TRUE(inst.AttachMesh("tail.cmf"));
}

TEST(ModelCalInst, AColourEntryDrawsInItsColourThroughTheRenderer)
{
    ModelArchive archive(Character("skeleton=pet.csf\nmesh=body.cmf\n"));
    ModelCal model;
    ASSERT_TRUE(model.Load("pet.cfg", archive.Path(), &archive.index));
    const std::vector<ModelMeshInfo> list = {Entry("body.cmf", 255, 1)};
    ModelCalInst inst(&model, list);

    std::vector<uint8_t> pixels(64 * 64 * 4, 0);
    RenderTarget target{pixels.data(), 4, 64, 64, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 2, 1};
    // Element 14 is the z translation, as vectors are rows here. Moving the world by +3 puts the
    // camera at z = -3, and the light at z = -5 shines from the same side.
    target.view[14] = 3.0f;  // the triangle three units in front of the camera
    const float light[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const RenderLight white{0, 1.0f, {1, 1, 1}, 1.0f};
    LoggedRenderer renderer;
    renderer.SetTarget(&target);
    renderer.Begin();
    renderer.BeginFrame();
    // The transform current at SetLight places the light. Identity has to follow before Render, or
    // the pet would be drawn at the light's position.
    renderer.SetTransform(light);
    renderer.SetLight(&white);
    renderer.SetTransform(identity);
    inst.Render(&renderer, 0.0f, list);
    renderer.EndFrame();
    renderer.End();
    // One SetMaterial and one DrawMesh, as the body has a single submesh. Render sets no
    // transform, so placing the pet is left to its caller.
    EXPECT_EQ(renderer.Calls(),
              "SetTarget Begin BeginFrame SetTransform SetLight SetTransform SetMaterial DrawMesh EndFrame End");
    // 255 is red in the colour sets' 0x00BBGGRR.
    int red = 0;
    // Pixels are stored blue, green, red, so the first two bytes must stay 0 everywhere, in the
    // cleared background as well as in the triangle.
    for (size_t p = 0; p < pixels.size(); p += 4) {
        EXPECT_EQ(pixels[p], 0) << p;
        EXPECT_EQ(pixels[p + 1], 0) << p;
        red += pixels[p + 2] > 0 ? 1 : 0;
    }
    // Without this an empty picture would pass, since the loop accepts pixels that are all 0.
    EXPECT_GT(red, 0);
}

TEST(ModelCalInst, ACharacterWithoutSkeletonDrawsNothing)
{
    ModelArchive archive(Character("skeleton=missing.csf\nmesh=body.cmf\n"));
    ModelCal model;
    // A missing skeleton does not fail Load; the instance made from such a model must cope with
    // it.
    ASSERT_TRUE(model.Load("pet.cfg", archive.Path(), &archive.index));
    ModelCalInst inst(&model, {Entry("body.cmf")});
    RecordingRenderer renderer;
    inst.Render(&renderer, 0.1f, {});
    EXPECT_TRUE(renderer.meshes.empty());
    // idle.caf is in the archive, so the refusal comes from the missing skeleton.
    EXPECT_FALSE(inst.PlayAction("idle.caf"));
}

TEST(CalFileCheck, RefusesFilesCutShortAtAnyByte)
{
    const std::string files[] = {Skeleton(kBones), Mesh({Triangle(1), Triangle(0)}),
                                 Animation(1.0f, {{1, {{0, {0, 0, 0}}, {1, {1, 1, 1}}}}}), Material(1, 2, 3, 4)};
    for (const std::string& file : files) {
        const uint8_t* data = reinterpret_cast<const uint8_t*>(file.data());
        std::string why;
        // Captures data by reference, so pointing it at another buffer further down changes what
        // is checked.
        auto check = [&](size_t size) {
            // The second letter of the file's mark tells the kinds apart: CSF, CMF, CAF, and the
            // material for the rest.
            switch (file[1]) {
            case 'S': return CalFileCheck::Skeleton(data, size, why);
            // Two bones, as in kBones, and versions from 699 to 1100.
            case 'M': return CalFileCheck::Mesh(data, size, 2, 699, 1100, why);
            case 'A': return CalFileCheck::Animation(data, size, 2, why);
            default: return CalFileCheck::Material(data, size, why);
            }
        };
        EXPECT_TRUE(check(file.size())) << file.substr(0, 3) << ": " << why;
        // Every shorter length is tried, from 0 to one byte less than the whole, so each field's
        // bounds check is met at least once.
        for (size_t size = 0; size < file.size(); ++size)
            EXPECT_FALSE(check(size)) << file.substr(0, 3) << " cut at " << size;
        // The size must match exactly: bytes left over after the last field are refused too.
        std::string longer = file + '\0';
        data = reinterpret_cast<const uint8_t*>(longer.data());
        EXPECT_FALSE(check(longer.size())) << file.substr(0, 3) << " with a byte more";
    }
}

TEST(CalFileCheck, RefusesFilesThatLie)
{
    auto mesh = [](const std::string& bytes, int bones) {
        std::string why;
        return CalFileCheck::Mesh(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), bones, 699, 1100, why);
    };
    auto skeleton = [](const std::string& bytes) {
        std::string why;
        return CalFileCheck::Skeleton(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
    };
    auto animation = [](const std::string& bytes) {
        std::string why;
        return CalFileCheck::Animation(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 2, why);
    };
    Submesh faceBeyond = Triangle(0);
    // The triangle has vertices 0 to 2, so index 3 is the first one out of range.
    faceBeyond.faces[2] = 3;
    EXPECT_FALSE(mesh(Mesh({faceBeyond}), 2));
    EXPECT_FALSE(mesh(Mesh({Triangle(2)}), 2));  // influence of a bone the skeleton lacks
    EXPECT_TRUE(mesh(Mesh({Triangle(2)}), -1));  // never skinned: not checked
    // Version 698 is just below the lowest one accepted, 699.
    EXPECT_FALSE(mesh(Mesh({Triangle(0)}, 698), 2));
    // A vertex count far beyond the bytes.
    std::string huge = Mesh({Triangle(0)});
    // In a Cal3D mesh the mark, version, submesh count and material number fill 16 bytes, so this
    // is the low byte of the first vertex count. It turns 3 into 127, with bytes for only three
    // vertices behind it.
    huge[16] = char(0x7F);
    EXPECT_FALSE(mesh(huge, 2));

    // A parent that lists no such child, and two bones that are each other's parent.
    EXPECT_FALSE(skeleton(Skeleton({{"a", -1, {0, 0, 0}}, {"b", 5, {0, 0, 0}}})));
    calbytes::Bytes cycle("CSF", 1100);
    cycle.I(2);
    for (int bone = 0; bone < 2; ++bone) {
        cycle.S(bone ? "b" : "a");
        // Cal3D stores two translations of 3 floats and two rotations of 4 for a bone, 14 in all.
        for (int f = 0; f < 14; ++f)
            cycle.F(0);
        // Parent, child count, child: bone 0 names bone 1 as both, and bone 1 names bone 0. Each
        // link agrees with its other end, so only the absence of a root gives the loop away.
        cycle.I(1 - bone).I(1).I(1 - bone);
    }
    EXPECT_FALSE(skeleton(cycle.out));

    EXPECT_FALSE(animation(Animation(1.0f, {{2, {{0, {0, 0, 0}}}}})));  // unknown bone
    EXPECT_FALSE(animation(Animation(1.0f, {{1, {}}})));                // a track without keys
    EXPECT_FALSE(animation(Animation(-1.0f, {})));
}

TEST(ModelCal, RefusesMeshesLargerThanTheBuffers)
{
    struct Case {
        int vertices;
        int faces;
        bool loads;
    };
    // Both limits are inclusive: the largest count loads and one more does not.
    const Case cases[] = {
        {MeshBuffers::kMaxVertices, 1, true},
        {MeshBuffers::kMaxVertices + 1, 1, false},
        {3, MeshBuffers::kMaxFaces, true},
        {3, MeshBuffers::kMaxFaces + 1, false},
    };
    for (const Case& c : cases) {
        Submesh big;
        big.vertices.assign(size_t(c.vertices), Vertex{{0, 0, 0}, {0, 0, 1}, 0});
        // The same triangle is repeated, so its indices stay valid with only 3 vertices and the
        // face count alone decides.
        for (int f = 0; f < c.faces; ++f)
            big.faces.insert(big.faces.end(), {0, 1, 2});
        auto entries = Character("skeleton=pet.csf\nmesh=big.cmf\n");
        entries["big.cmf"] = Mesh({big});
        ModelArchive archive(entries);
        ModelCal model;
        ASSERT_TRUE(model.Load("pet.cfg", archive.Path(), &archive.index));
        // A mesh that is too large is left out, while the model itself still loads.
        EXPECT_EQ(model.GetCoreModel()->getCoreMeshCount(), c.loads ? 1 : 0) << c.vertices << " " << c.faces;
    }
}

TEST(SmfMesh, VersionsAndHostileFiles)
{
    SmfMesh mesh;
    mesh.submeshes.push_back({{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}});
    // Four vertices and two triangles, unlike the first submesh, so a reader that mixes up the
    // sizes or offsets fails the comparison below.
    mesh.submeshes.push_back({{0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1}, {0, 1, 2, 2, 1, 3}});
    struct Case {
        int32_t version;
        bool loads;
    };
    // Both sides of each limit: 699 and 1000 are accepted, 698 and 1001 are not.
    for (const Case& c : {Case{698, false}, Case{699, true}, Case{1000, true}, Case{1001, false}}) {
        const std::string bytes = mesh.Write(c.version);
        SmfMesh back;
        std::string why;
        EXPECT_EQ(SmfMesh::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), back, why), c.loads)
            << c.version;
        if (c.loads) {
            // ASSERT, because the lines below index the second submesh.
            ASSERT_EQ(back.submeshes.size(), 2u);
            EXPECT_EQ(back.submeshes[1].positions, mesh.submeshes[1].positions);
            EXPECT_EQ(back.submeshes[1].faces, mesh.submeshes[1].faces);
        }
    }
    const std::string good = mesh.Write();
    for (size_t size = 0; size < good.size(); ++size) {
        SmfMesh back;
        std::string why;
        EXPECT_FALSE(SmfMesh::Read(reinterpret_cast<const uint8_t*>(good.data()), size, back, why)) << size;
    }
    SmfMesh beyond = mesh;
    // Submesh 0 has three vertices, so index 3 points past them, although the second submesh does
    // have a vertex 3.
    beyond.submeshes[0].faces[1] = 3;
    SmfMesh large;
    // One vertex over the limit at three floats each; its indices are valid, so only the size is
    // wrong.
    large.submeshes.push_back({std::vector<float>(size_t(MeshBuffers::kMaxVertices + 1) * 3, 0.0f), {0, 1, 2}});
    for (const SmfMesh& bad : {beyond, large}) {
        const std::string bytes = bad.Write();
        SmfMesh back;
        std::string why;
        EXPECT_FALSE(SmfMesh::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), back, why));
    }
}

TEST(ModelN2, ReadsItsMeshFromEitherFormat)
{
    SmfMesh smf;
    smf.submeshes.push_back({{0, 0, 0, 2, 0, 0, 0, 2, 0}, {0, 1, 2}});
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // All names end in .smf, so the bytes, not the name, tell the formats apart. A character mesh
    // is accepted at version 1000 but not at 1001, a lower ceiling than the 1100 used in the
    // character checks above.
    const Case cases[] = {
        {"prop.smf", smf.Write(), true},
        {"old.smf", smf.Write(698), false},
        {"cmf.smf", Mesh({Triangle(0)}, 1000), true},
        {"newcmf.smf", Mesh({Triangle(0)}, 1001), false},
        {"junk.smf", "SMF", false},
    };
    std::map<std::string, std::string> entries;
    for (const Case& c : cases)
        entries[c.name] = c.bytes;
    ModelArchive archive(entries);
    for (const Case& c : cases) {
        ModelN2 model;
        ASSERT_EQ(model.Load(c.name, "", &archive.index), c.loads) << c.name;
        if (!c.loads)
            continue;
        int count = 0, faceCount = 0;
        // Fills the caller's arrays and counts and returns 1. The counts are in vertices and
        // triangles, so this mesh gives 3 and 1.
        EXPECT_EQ(model.GetMesh(0, MeshBuffers::ShapePositions(), count, MeshBuffers::ShapeFaces(), faceCount), 1);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(faceCount, 1);
        EXPECT_EQ(MeshBuffers::ShapeFaces()[2], 2);
        // The file has one submesh, so number 1 is out of range and gives -1.
        EXPECT_EQ(model.GetMesh(1, MeshBuffers::ShapePositions(), count, MeshBuffers::ShapeFaces(), faceCount), -1);
    }
}

TEST(ModelImg, DecodesAPictureBottomUp)
{
    // Two rows: red on top, blue below.
    ModelArchive archive(
        {{"pic.png", felbix_test::EncodePng(1, 2, {0xFFFF0000, 0xFF0000FF})}, {"bad.png", "\x89PNG broken"}});
    ModelImg picture;
    ASSERT_TRUE(picture.Load("pic.png", archive.Path(), &archive.index));
    EXPECT_EQ(picture.GetWidth(), 1);
    EXPECT_EQ(picture.GetHeight(), 2);
    EXPECT_EQ(picture.GetBytesPerPixel(), 4);
    // Bytes run blue, green, red, alpha and the bottom row comes first: the blue pixel is 255, 0,
    // 0, 255, then the red one from the top row.
    EXPECT_EQ(picture.GetPixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    ModelImg broken;
    EXPECT_FALSE(broken.Load("bad.png", archive.Path(), &archive.index));
}
