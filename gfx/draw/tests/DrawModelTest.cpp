// Drawables over real models: a skeletal character played by a bone animator, and a static mesh.
// The models come from a data archive through the data manager, as in the program.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "data/ZipBuilder.h"
#include "foundation/data/ArchiveMem.h"
#include "foundation/data/ResourceLoader.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "foundation/sys/SysPath.h"
#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/draw/DrawShape.h"
#include "gfx/draw/tests/DrawTestSupport.h"
#include "gfx/models/ModelCal.h"
#include "gfx/models/ModelCalInst.h"
#include "gfx/models/ModelN2.h"
#include "gfx/models/tests/CalBytes.h"

namespace {

using namespace draw_test;

// Makes the two model kinds these tests load, by extension.
class ModelLoader : public ResourceLoader {
public:
    Resource* Create(const std::string& name) override
    {
        const std::string ext = GetExtFromPath(name);
        if (ext == ".cfg")
            return new ModelCal;
        if (ext == ".smf")
            return new ModelN2;
        return nullptr;
    }
};

std::string StaticMesh()
{
    std::string smf("SMF\0", 4);
    smf += Le32(700) + Le32(1) + Le32(0) + Le32(3) + Le32(1);
    smf += Floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    return smf + Le32(0) + Le32(1) + Le32(2);
}

// A data folder with "pet.zip": a character whose animations "a.caf" and "b.caf" last 2 and 3
// seconds, and a static mesh "box.smf"; the data manager started over it with the model loader.
struct ModelData {
    DataMgrFixture f;

    ModelData()
    {
        const std::vector<calbytes::Bone> bones = {{"root", -1, {0, 0, 0}}};
        ZipBuilder zip;
        zip.Add("pet.cfg", "skeleton=pet.csf\nmesh=body.cmf\n");
        zip.Add("pet.csf", calbytes::Skeleton(bones));
        zip.Add("body.cmf", calbytes::Mesh({calbytes::Triangle(0)}));
        zip.Add("a.caf", calbytes::Animation(2.0f, {{0, {{0, {0, 0, 0}}, {2, {0, 0, 0}}}}}));
        zip.Add("b.caf", calbytes::Animation(3.0f, {{0, {{0, {0, 0, 0}}, {3, {0, 0, 0}}}}}));
        zip.Add("box.smf", StaticMesh());
        EXPECT_TRUE(zip.Save(f.Data("pet.zip")));
        f.Start("NoSuchUpdater.dll").GetResourceMgr()->AddLoader(new ModelLoader);
    }
};

RenderContext At(float time)
{
    RenderContext context;
    context.time = time;
    return context;
}

TEST(DrawAvatarModel, BoneAnimatorPlaysNamedAnimationsBackToBack)
{
    ModelData data;
    DrawAvatar avatar;
    avatar.SetResources(data.f.data->GetResourceMgr());
    DrawAvatar::ModelMeshInfo body{};
    std::strcpy(body.name, "body.cmf");
    avatar.GetMeshInfos().push_back(body);
    ASSERT_TRUE(avatar.LoadModel("pet.cfg"));
    ASSERT_NE(avatar.GetInstance(), nullptr);
    EXPECT_TRUE(avatar.IsReady());

    auto* bone = new AnimatorBone;
    avatar.AddAnimator(bone);  // binds it to the avatar
    bone->AppendAnimation("a.caf");
    bone->AppendAnimation("b.caf");
    bone->AppendAnimation("missing.caf");
    ASSERT_EQ(bone->GetKeys().GetCount(), 2u);
    EXPECT_EQ(bone->GetKeys()[0].time, 0.0f);
    EXPECT_EQ(bone->GetKeys()[1].time, 2.0f);
    EXPECT_EQ(bone->GetTotal(), 5.0f);

    // Animation ids follow the order of loading: a.caf 0, b.caf 1.
    const struct {
        float t;
        bool loop;
        int playing;
    } cases[] = {{0, false, 0}, {1, false, 0}, {2.5f, false, 1}, {7, false, 1}, {7, true, 1}, {5.5f, true, 0}};
    for (const auto& c : cases) {
        avatar.Reset();
        EXPECT_EQ(avatar.GetInstance()->GetCurrentAnimation(), -1);
        bone->SetLoop(c.loop);
        RenderContext context = At(c.t);
        bone->Apply(&avatar, context, nullptr);
        EXPECT_EQ(avatar.GetInstance()->GetCurrentAnimation(), c.playing) << c.t << " loop " << c.loop;
    }
    // The animation playing is not started again; after Reset it is.
    EXPECT_FALSE(avatar.PlayAction("a.caf"));
    avatar.Reset();
    EXPECT_TRUE(avatar.PlayAction("a.caf"));

    // Drawn while the animations last: the transform, then the body's material and triangle.
    RecordingRenderer renderer;
    avatar.Render(&renderer, At(4));
    ASSERT_EQ(renderer.calls.size(), 3u);
    EXPECT_EQ(renderer.calls[1].slot, "SetMaterial");
    EXPECT_EQ(renderer.calls[2].slot, "DrawMesh");
    EXPECT_EQ(renderer.calls[2].values, (std::vector<float>{3, 1}));
    renderer.calls.clear();
    avatar.Render(&renderer, At(5.5f));
    EXPECT_TRUE(renderer.calls.empty());

    // Read back, the avatar loads its model by name and its bone animator times itself again.
    ArchiveMem out;
    out.Open(nullptr, false, 0);
    ASSERT_TRUE(avatar.Serialize(out));
    DrawAvatar back;
    back.SetResources(data.f.data->GetResourceMgr());
    ArchiveMem in;
    in.Attach(out.Data(), out.Length());
    ASSERT_TRUE(back.Serialize(in));
    ASSERT_NE(back.GetModel(), nullptr);
    ASSERT_EQ(back.GetAnimatorCount(), 1u);
    EXPECT_EQ(static_cast<AnimatorBone*>(back.GetAnimator(0))->GetTotal(), 5.0f);
    ASSERT_EQ(back.GetMeshInfos().size(), 1u);
    EXPECT_STREQ(back.GetMeshInfos()[0].name, "body.cmf");
}

TEST(DrawAvatarModel, ItemMeshesAreWornByTheInstance)
{
    ModelData data;
    DrawAvatar avatar;
    avatar.SetResources(data.f.data->GetResourceMgr());
    ASSERT_TRUE(avatar.LoadModel("pet.cfg"));
    avatar.AddAnimator(new AnimatorPlace(0, 1));
    RecordingRenderer renderer;
    avatar.Render(&renderer, At(0.5f));
    EXPECT_EQ(renderer.calls.size(), 1u);  // nothing worn yet

    DrawAvatar::ModelMeshInfo item{};
    std::strcpy(item.name, "body.cmf");
    item.colour = 0x0000FF;
    EXPECT_EQ(avatar.SetItemMeshes({item}), 1);
    renderer.calls.clear();
    avatar.Render(&renderer, At(0.5f));
    ASSERT_EQ(renderer.calls.size(), 3u);
    // Worn in its own colour: blue.
    EXPECT_EQ(std::vector<float>(renderer.calls[1].values.begin() + 4, renderer.calls[1].values.begin() + 8),
              (std::vector<float>{0, 0, 1, 1}));

    EXPECT_EQ(avatar.SetItemMeshes({}), 0);
    renderer.calls.clear();
    avatar.Render(&renderer, At(0.5f));
    EXPECT_EQ(renderer.calls.size(), 1u);
}

TEST(DrawShapeModel, DrawsTheFirstSubmeshWithItsPositionsAsNormals)
{
    ModelData data;
    DrawShape shape;
    shape.SetResources(data.f.data->GetResourceMgr());
    ASSERT_TRUE(shape.LoadModel("box.smf"));
    shape.AddAnimator(new AnimatorPlace(0, 1));
    RecordingRenderer renderer;
    shape.Render(&renderer, At(0.5f));
    ASSERT_EQ(renderer.calls.size(), 3u);
    EXPECT_EQ(renderer.calls[1].slot, "SetMaterial");
    // Only the random colour in bytes 20 to 31 is set, each below 1.
    const std::vector<float>& material = renderer.calls[1].values;
    for (int i : {0, 1, 2, 3, 4, 8, 9, 10, 11})
        EXPECT_EQ(material[size_t(i)], 0.0f) << i;
    for (int i : {5, 6, 7}) {
        EXPECT_GE(material[size_t(i)], 0.0f);
        EXPECT_LT(material[size_t(i)], 1.0f);
    }
    EXPECT_EQ(renderer.calls[2].values, (std::vector<float>{3, 1}));

    // A model that is no static mesh draws nothing of its own.
    DrawShape wrong;
    wrong.SetResources(data.f.data->GetResourceMgr());
    ASSERT_TRUE(wrong.LoadModel("pet.cfg"));
    wrong.AddAnimator(new AnimatorPlace(0, 1));
    renderer.calls.clear();
    wrong.Render(&renderer, At(0.5f));
    EXPECT_EQ(renderer.calls.size(), 1u);
}

// A tree's models come from the resources of the node they hang below: a child added without its
// own takes its parent's, so a tree read from a form loads from its root's and a root given none
// loads nothing.
TEST(DrawObjModels, ChildrenLoadFromTheirRootsResources)
{
    ModelData data;
    ResourceMgr* resources = data.f.data->GetResourceMgr();
    auto* shape = new DrawShape;
    DrawObj root;
    root.SetResources(resources);
    root.AddChild(shape);
    EXPECT_EQ(shape->GetResources(), resources);
    ASSERT_TRUE(shape->LoadModel("box.smf"));

    ArchiveMem out;
    out.Open(nullptr, false, 0);
    ASSERT_TRUE(root.Serialize(out));
    for (bool given : {true, false}) {
        DrawObj back;
        if (given)
            back.SetResources(resources);
        ArchiveMem in;
        in.Attach(out.Data(), out.Length());
        ASSERT_TRUE(back.Serialize(in));
        ASSERT_EQ(back.GetChildCount(), 1u);
        EXPECT_EQ(back.GetChild(0)->GetModel() != nullptr, given) << given;
    }

    // A child that has resources of its own keeps them.
    ResourceMgr elsewhere;
    auto* own = new DrawShape;
    own->SetResources(&elsewhere);
    root.AddChild(own);
    EXPECT_EQ(own->GetResources(), &elsewhere);
    EXPECT_FALSE(own->LoadModel("box.smf"));
}

}  // namespace
