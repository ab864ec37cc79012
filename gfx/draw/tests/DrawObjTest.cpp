#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "foundation/data/ArchiveMem.h"
#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/draw/DrawLight.h"
#include "gfx/draw/DrawObj.h"
#include "gfx/draw/DrawShape.h"
#include "gfx/draw/tests/DrawTestSupport.h"
#include "outside/felbix3d/LoggedRenderer.h"

namespace {

using namespace draw_test;

const float kPi = 3.14159265f;
// The sixteen floats of an identity matrix, already in stored form.
const std::string kIdentity = Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

// A node's stored form up to its animators: no model, the stored value 0, and a transform of
// these flags and position with every other part as after Reset.
std::string NodeHead(uint8_t flags, _vector3 position)
{
    // The flags take a single byte, so the fields after them are not aligned to 4. The head is 165
    // bytes long with the name "null", and the animator count follows it directly.
    return Str("null") + Le32(0) + Floats({0, 0, 0}) + std::string(1, char(flags)) + kIdentity + Floats({1, 0, 0, 0}) +
           Floats({0, 0, 0, 0, 0, 0}) + Floats({1, 1, 1}) + Floats({0, 0, 0}) +
           Floats({position.x, position.y, position.z});
}

// The node is not const because Serialize is the same call for reading and writing.
std::vector<uint8_t> Write(DrawObj& node)
{
    ArchiveMem out;
    out.Open(nullptr, false, 0);
    EXPECT_TRUE(node.Serialize(out));
    return std::vector<uint8_t>(out.Data(), out.Data() + out.Length());
}

// The archive reads from the string's own bytes, so the string has to live until Serialize
// returns; a temporary argument does.
bool Read(DrawObj& node, const std::string& bytes)
{
    ArchiveMem in;
    in.Attach(bytes.data(), unsigned(bytes.size()));
    return node.Serialize(in);
}

// Turns the bytes into a string so they can be compared with forms joined together from string
// pieces.
std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

RenderContext At(float time)
{
    RenderContext context;
    context.fps = 8;
    context.time = time;
    return context;
}

// Takes the recorded values of a SetTransform call, a matrix with its translation in elements 12
// to 14.
_vector3 Map(const std::vector<float>& m, _vector3 p)
{
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

TEST(DrawObj, CreatedByType)
{
    for (int type = 0; type <= 3; ++type) {
        DrawObj* made = DrawObj::CreateDrawObj(type);
        ASSERT_NE(made, nullptr) << type;
        EXPECT_EQ(made->GetType(), type);
        // A new node starts with no references, so it can be deleted directly; it gets its first
        // one when a parent takes it.
        EXPECT_EQ(made->GetRefCount(), 0);
        delete made;
    }
    for (int type : {4, -1, 255, 1 << 30})
        EXPECT_EQ(DrawObj::CreateDrawObj(type), nullptr) << type;
}

TEST(DrawObj, DrawsOnlyInsideItsTimeRange)
{
    // Both ends belong to the range: with 1..3, times 1 and 3 are drawn while 0.5 and 3.5 are not.
    const struct {
        float start, end, time;
        bool drawn;
    } cases[] = {
        {1, 3, 0.5f, false}, {1, 3, 1, true},     {1, 3, 2, true},
        {1, 3, 3, true},     {1, 3, 3.5f, false}, {-2, 0, -1, false},  // a range that ends at 0 draws nothing
        {0, 0, 0, false},
    };
    for (const auto& c : cases) {
        DrawLight light;
        light.AddAnimator(new AnimatorPlace(c.start, c.end));
        LoggedRenderer renderer;
        light.Render(&renderer, At(c.time));
        EXPECT_EQ(renderer.Calls(), c.drawn ? "SetTransform SetLight" : "")
            << c.start << ".." << c.end << " at " << c.time;
    }
    // Without animators and children the range stays empty: nothing is drawn at any time.
    DrawLight bare;
    LoggedRenderer renderer;
    for (float t : {-1.0f, 0.0f, 1.0f, 65535.0f})
        bare.Render(&renderer, At(t));
    EXPECT_EQ(renderer.Calls(), "");
}

TEST(DrawObj, RenderComposesParentThenChildAndLightsReverseTheirColour)
{
    DrawObj root;
    root.AddAnimator(new AnimatorPlace(0, 1));
    Transform& own = root.GetTransform();
    own.flags = Transform::kOutOfDate | Transform::kEuler;
    // A quarter turn about z, in radians here, unlike the degrees given to rotation keys.
    own.angles = {0, 0, kPi / 2};
    auto* light = new DrawLight;
    light->AddAnimator(new AnimatorPlace(0, 1));
    // Without the Euler flag the angles play no part, and the position alone moves the light.
    light->GetTransform().flags = Transform::kOutOfDate;
    light->GetTransform().position = {1, 0, 0};
    light->SetColour(0.25f, 0.5f, 0.75f);
    light->SetPower(2);
    root.AddChild(light);

    RecordingRenderer renderer;
    root.Render(&renderer, At(0.5f));
    // One transform for each node, parent before child, and then the light itself.
    ASSERT_EQ(renderer.calls.size(), 3u);
    EXPECT_EQ(renderer.calls[0].slot, "SetTransform");
    EXPECT_EQ(renderer.calls[1].slot, "SetTransform");
    EXPECT_EQ(renderer.calls[2].slot, "SetLight");
    const _vector3 viaRoot = Map(renderer.calls[0].values, {1, 0, 0});
    EXPECT_NEAR(viaRoot.x, 0, 1e-5f);
    EXPECT_NEAR(viaRoot.y, 1, 1e-5f);
    // The root turns (1, 0, 0) to (0, 1, 0), then the child moves it by (1, 0, 0).
    const _vector3 viaChild = Map(renderer.calls[1].values, {1, 0, 0});
    EXPECT_NEAR(viaChild.x, 1, 1e-5f);
    EXPECT_NEAR(viaChild.y, 1, 1e-5f);
    EXPECT_NEAR(viaChild.z, 0, 1e-5f);
    // The power of 2 comes second, followed by the colour in reverse: 0.25, 0.5, 0.75 goes out as
    // 0.75, 0.5, 0.25.
    EXPECT_EQ(renderer.calls[2].values, (std::vector<float>{0, 2, 0.75f, 0.5f, 0.25f, 1}));
}

TEST(DrawObj, SerialisedTreeBytesAreStableAndReadBack)
{
    DrawObj root;
    root.GetTransform().flags = Transform::kOutOfDate;
    root.GetTransform().position = {1, 2, 3};
    root.AddAnimator(new AnimatorPlace(0.5f, 2));
    auto* move = new AnimatorTransform;
    move->AddPositionKey(1, 4, 5, 6);
    root.AddAnimator(move);
    auto* light = new DrawLight;
    light->SetColour(0.25f, 0.5f, 0.75f);
    light->SetPower(2);
    root.AddChild(light);

    // The flags byte is still 1 and the matrix still the identity, because writing does not bring
    // a stale matrix up to date. The light, type 2, is a full node form of its own followed by its
    // power and its colour, which is stored in the order it was set.
    const std::string expected = NodeHead(0x01, {1, 2, 3}) + Le32(2) +                           //
                                 Le32(2) + Floats({0.5f, 2}) +                                   // the place animator
                                 Le32(4) + Le32(1) + Floats({1, 4, 5, 6}) + Le32(0) + Le32(0) +  // position keys
                                 Le32(1) +                                                       // one child
                                 Le32(2) + NodeHead(0, {0, 0, 0}) + Le32(0) + Le32(0) + F32(2) +
                                 Floats({0.25f, 0.5f, 0.75f});
    const std::vector<uint8_t> bytes = Write(root);
    EXPECT_EQ(AsText(bytes), expected);

    DrawObj back;
    back.AddChild(new DrawShape);  // replaced by what is read
    ASSERT_TRUE(Read(back, expected));
    // Writing again must give the same bytes, which also covers fields that have no check of their
    // own here.
    EXPECT_EQ(AsText(Write(back)), expected);
    ASSERT_EQ(back.GetChildCount(), 1u);
    auto* readLight = dynamic_cast<DrawLight*>(back.GetChild(0));
    ASSERT_NE(readLight, nullptr);
    EXPECT_EQ(readLight->GetPower(), 2.0f);
    EXPECT_EQ(readLight->GetColour()[2], 0.75f);
    // The parent's reference is the only one left after reading.
    EXPECT_EQ(readLight->GetRefCount(), 1);
    EXPECT_TRUE(back.IsReady());
    float start = DrawObj::kRangeStart, end = DrawObj::kRangeEnd;
    back.TimeRange(start, end);
    EXPECT_EQ(start, 0.5f);  // the place animator, then the transform's key at 1
    EXPECT_EQ(end, 2.0f);
}

TEST(DrawObj, HostileFormsAreRefusedAndLeaveTheNodeEmpty)
{
    const std::string light = Le32(2) + NodeHead(0, {0, 0, 0}) + Le32(0) + Le32(0) + F32(1) + Floats({1, 1, 1});
    // A node with one place animator over 0..1 and one light as its child.
    const std::string good = NodeHead(0, {0, 0, 0}) + Le32(1) + Le32(2) + Floats({0, 1}) + Le32(1) + light;
    {
        DrawObj node;
        ASSERT_TRUE(Read(node, good));
    }
    // The unknown types 4 and 6 are followed by a complete body, so the type alone is the reason
    // for refusing them. 0xFFFFFFFF is -1 as a signed int, which CreateDrawObj also turns down.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"animator type 0", NodeHead(0, {0, 0, 0}) + Le32(1) + Le32(0) + Le32(0)},
        {"animator type 6", NodeHead(0, {0, 0, 0}) + Le32(1) + Le32(6) + Floats({0, 1}) + Le32(0)},
        {"drawable type 4", NodeHead(0, {0, 0, 0}) + Le32(0) + Le32(1) + Le32(4) + NodeHead(0, {}) + Le32(0) + Le32(0)},
        {"drawable type 0xFFFFFFFF", NodeHead(0, {0, 0, 0}) + Le32(0) + Le32(1) + Le32(0xFFFFFFFF)},
        {"huge animator count", NodeHead(0, {0, 0, 0}) + Le32(0xFFFFFFFF) + Le32(2) + Floats({0, 1})},
        {"name longer than the form", Le32(1000) + "null"},
    };
    for (const auto& c : cases) {
        DrawObj node;
        // Gives the node something to lose, so a count of 0 shows that the refused read emptied
        // it.
        node.AddAnimator(new AnimatorPlace(0, 1));
        EXPECT_FALSE(Read(node, c.bytes)) << c.what;
        EXPECT_EQ(node.GetAnimatorCount(), 0u) << c.what;
        EXPECT_EQ(node.GetChildCount(), 0u) << c.what;
    }
    // The last cuts fall inside the child light, so a child that fails to read must take the whole
    // tree with it.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        DrawObj node;
        EXPECT_FALSE(Read(node, good.substr(0, cut))) << cut;
        EXPECT_EQ(node.GetChildCount(), 0u) << cut;
    }
    // A chain nested deeper than any scene needs is refused before the stack is at risk.
    std::string deep;
    // Each round writes a node without animators that announces one child of type 0, and the next
    // round is that child.
    for (int i = 0; i < 5000; ++i)
        deep += NodeHead(0, {0, 0, 0}) + Le32(0) + Le32(1) + Le32(0);
    DrawObj node;
    EXPECT_FALSE(Read(node, deep));
    EXPECT_EQ(node.GetChildCount(), 0u);
}

TEST(DrawObj, MissingModelLeavesItWithoutOneAndNotReady)
{
    DrawObj root;
    auto* child = new DrawShape;
    root.AddChild(child);
    // A shape that was never asked to load a model counts as ready. Only the failed load below
    // makes it not ready, and the root then reports the same because it asks its children.
    EXPECT_TRUE(root.IsReady());
    EXPECT_FALSE(child->LoadModel("no such model.smf"));
    EXPECT_EQ(child->GetModel(), nullptr);
    EXPECT_FALSE(root.IsReady());
    // Without a model the name written is "null", and nothing is drawn for the shape.
    EXPECT_EQ(AsText(Write(*child)).substr(0, 8), Str("null"));
    // Without a range the shape would not even set its transform, and the check would not tell a
    // missing model from an empty range.
    child->AddAnimator(new AnimatorPlace(0, 1));
    LoggedRenderer renderer;
    child->Render(&renderer, At(0.5f));
    EXPECT_EQ(renderer.Calls(), "SetTransform");
}

TEST(DrawObj, UnloadReleasesAnimatorsChildrenAndTheMatrix)
{
    DrawObj root;
    DrawObj child;
    child.AddRef();  // held by the test as well
    AnimatorPlace place(0, 1);
    // Both objects live on the stack, so the test's own reference keeps their counts from reaching
    // 0 when the root lets go.
    place.AddRef();
    root.AddChild(&child);
    root.AddAnimator(&place);
    // A null animator is ignored, so the count stays at 1.
    root.AddAnimator(nullptr);
    EXPECT_EQ(child.GetRefCount(), 2);
    EXPECT_EQ(root.GetAnimatorCount(), 1u);
    root.GetTransform().flags = Transform::kOutOfDate;
    root.GetTransform().position = {5, 5, 5};
    // Builds the matrix with the position in it, and the next line marks it stale again. Unload
    // then has both a matrix to reset and a flag to clear.
    root.GetTransform().GetMatrix();
    root.GetTransform().flags = Transform::kOutOfDate;
    root.Unload();
    EXPECT_EQ(child.GetRefCount(), 1);
    EXPECT_EQ(place.GetRefCount(), 1);
    EXPECT_EQ(root.GetChildCount(), 0u);
    EXPECT_EQ(root.GetTransform().matrix[12], 0.0f);
    EXPECT_EQ(root.GetTransform().flags & Transform::kOutOfDate, 0);
}

TEST(DrawObj, ATreeNeverContainsItself)
{
    DrawObj root;
    auto* child = new DrawObj;
    root.AddChild(child);
    // Would close a loop from the root to its child and back, which rendering or releasing would
    // follow without end.
    child->AddChild(&root);
    child->AddChild(child);
    EXPECT_EQ(child->GetChildCount(), 0u);
    root.AddChild(nullptr);
    EXPECT_EQ(root.GetChildCount(), 1u);
    // The refused call must not take a reference either, since the root is on the stack and
    // belongs to nobody.
    EXPECT_EQ(root.GetRefCount(), 0);
}

DrawAvatar::ModelMeshInfo Mesh(const char* name, uint32_t kind, uint32_t colour = 0)
{
    DrawAvatar::ModelMeshInfo info{};
    std::strncpy(info.name, name, sizeof(info.name) - 1);
    info.colour = colour;
    info.kind = kind;
    return info;
}

TEST(DrawAvatar, SetItemMeshesReplacesOnlyItemMeshes)
{
    DrawAvatar avatar;
    // Kind 2 marks an item mesh. The two of them stand between and after the others, so removal
    // has to keep the order of what stays.
    avatar.GetMeshInfos() = {Mesh("body", 0), Mesh("eyes_old", 2), Mesh("hat", 1), Mesh("mouth_old", 2)};
    EXPECT_EQ(avatar.SetItemMeshes({}), 0);
    ASSERT_EQ(avatar.GetMeshInfos().size(), 2u);
    EXPECT_STREQ(avatar.GetMeshInfos()[0].name, "body");
    EXPECT_STREQ(avatar.GetMeshInfos()[1].name, "hat");

    DrawAvatar::ModelMeshInfo unterminated = Mesh("", 0, 0x123456);
    // Fills all 64 bytes and leaves no terminator; the stored copy has to be cut to 63 characters
    // and ended.
    std::memset(unterminated.name, 'x', sizeof(unterminated.name));
    // Both entries come with kind 0 and no use of their colour; putting them on sets kind 2 and
    // turns the colour on.
    EXPECT_EQ(avatar.SetItemMeshes({Mesh("eyes", 0, 0xFF), unterminated}), 2);
    const DrawAvatar::MeshList& meshes = avatar.GetMeshInfos();
    ASSERT_EQ(meshes.size(), 4u);
    EXPECT_STREQ(meshes[2].name, "eyes");
    EXPECT_EQ(meshes[2].colour, 0xFFu);
    EXPECT_EQ(meshes[2].useColour, 1u);
    EXPECT_EQ(meshes[2].kind, 2u);
    EXPECT_EQ(std::string(meshes[3].name), std::string(63, 'x'));
    // Its own list may be passed: every entry of it is put on again as an item mesh.
    EXPECT_EQ(avatar.SetItemMeshes(avatar.GetMeshInfos()), 4);
    // The body and hat stay, the two old item meshes go, and all four passed entries are added: 2
    // + 4 = 6. The passed list must therefore be copied before anything is removed from it.
    EXPECT_EQ(avatar.GetMeshInfos().size(), 6u);
}

TEST(DrawAvatar, WithoutAModelNothingPlaysAndTheMeshListIsStored)
{
    DrawAvatar avatar;
    EXPECT_FALSE(avatar.LoadAnimation("walk"));
    EXPECT_EQ(avatar.GetAnimationDuration("walk"), 0.0f);
    EXPECT_FALSE(avatar.PlayAction("walk"));
    avatar.GetMeshInfos() = {Mesh("body", 0, 0x00FF00)};
    avatar.GetMeshInfos()[0].useColour = 1;

    const std::vector<uint8_t> bytes = Write(avatar);
    // 64 bytes of name padded with zeros, then the colour at 64, its use flag at 68 and the kind
    // at 72.
    std::string entry(76, '\0');
    std::memcpy(&entry[0], "body", 4);
    entry.replace(64, 12, Le32(0x00FF00) + Le32(1) + Le32(0));
    // An avatar adds its mesh count and the raw entries after the node's empty animator and child
    // lists.
    EXPECT_EQ(AsText(bytes), NodeHead(0, {0, 0, 0}) + Le32(0) + Le32(0) + Le32(1) + entry);

    DrawAvatar back;
    ASSERT_TRUE(Read(back, AsText(bytes)));
    ASSERT_EQ(back.GetMeshInfos().size(), 1u);
    EXPECT_STREQ(back.GetMeshInfos()[0].name, "body");
    EXPECT_EQ(back.GetMeshInfos()[0].colour, 0x00FF00u);
    EXPECT_EQ(AsText(Write(back)), AsText(bytes));
}

}  // namespace
