/*
 * Checks the animators that drawables carry: creation by type, the time range they give a node,
 * what they do to a render context or an avatar, and their stored forms. Time reaches an animator
 * through the context handed to Apply, and the animator then changes either that context's
 * transform or the target drawable. A face animator also remembers the key it set last, so the
 * order of Apply calls on one object matters. Nodes take over the animators passed to them with
 * new.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "foundation/data/ArchiveMem.h"
#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/draw/DrawObj.h"
#include "gfx/draw/tests/DrawTestSupport.h"

namespace {

using namespace draw_test;

RenderContext At(float time)
{
    RenderContext context;
    context.time = time;
    return context;
}

// Treats the point as a row vector, so the translation sits in elements 12 to 14.
_vector3 Map(const float* m, _vector3 p)
{
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

TEST(Animator, CreatedByType)
{
    // Nothing holds a reference to a newly made animator, so the test deletes it itself.
    for (int type = 1; type <= 5; ++type) {
        Animator* made = Animator::CreateAnimator(type);
        ASSERT_NE(made, nullptr) << type;
        EXPECT_EQ(made->GetType(), type);
        EXPECT_FALSE(made->GetLoop());
        delete made;
    }
    for (int type : {0, 6, -1})
        EXPECT_EQ(Animator::CreateAnimator(type), nullptr) << type;
}

TEST(Animator, TimeRangesAndPlaceReplacingWhatCameBefore)
{
    // Starts from the two constants that mean no range yet; each animator of the node then adjusts
    // the pair in the order it was added.
    auto range = [](DrawObj& node) {
        float start = DrawObj::kRangeStart, end = DrawObj::kRangeEnd;
        node.TimeRange(start, end);
        return std::make_pair(start, end);
    };
    auto transform = [] {
        auto* t = new AnimatorTransform;
        t->AddScaleKey(0.5f, 1, 1, 1);
        t->AddRotationKey(4, 0, 0, 90);  // a single key counts in the range
        return t;
    };
    {
        DrawObj node;
        node.AddAnimator(transform());
        // Added last, the place animator discards the 0.5..4 of the keys before it. In the next
        // block it comes first, and the keys widen its 1..2 to 0.5..4.
        node.AddAnimator(new AnimatorPlace(1, 2));
        EXPECT_EQ(range(node), std::make_pair(1.0f, 2.0f));
    }
    {
        DrawObj node;
        node.AddAnimator(new AnimatorPlace(1, 2));
        node.AddAnimator(transform());
        EXPECT_EQ(range(node), std::make_pair(0.5f, 4.0f));
    }
    {
        DrawObj node;
        auto* sub = new AnimatorSubMesh;
        sub->AddKey(3, "b");
        sub->AddKey(2, "a");
        node.AddAnimator(sub);
        EXPECT_EQ(range(node), std::make_pair(2.0f, 3.0f));
        // A face animator counts from 0, not from its first key: the key at 2.5 pulls the start
        // from 2 down to 0, while the end stays at 3.
        auto* face = new AnimatorFace;
        face->AddKey(2.5f, {});
        node.AddAnimator(face);
        EXPECT_EQ(range(node), std::make_pair(0.0f, 3.0f));
        node.AddAnimator(new AnimatorBone);  // no animations: (0, 0) changes nothing here
        EXPECT_EQ(range(node), std::make_pair(0.0f, 3.0f));
        node.AddAnimator(new Animator);  // the base sets both to 0
        EXPECT_EQ(range(node), std::make_pair(0.0f, 0.0f));
    }
    {
        // Animators that have no keys leave the starting pair untouched, so such a node still has
        // no range.
        DrawObj empty;
        empty.AddAnimator(new AnimatorFace);
        empty.AddAnimator(new AnimatorSubMesh);
        empty.AddAnimator(new AnimatorTransform);
        EXPECT_EQ(range(empty), std::make_pair(DrawObj::kRangeStart, DrawObj::kRangeEnd));
    }
}

TEST(AnimatorTransform, KeysMoveTheContextBeforeItsOwnTransform)
{
    AnimatorTransform move;
    move.AddPositionKey(2, 2, 0, 0);
    move.AddPositionKey(0, 0, 0, 0);
    // Both rotation keys hold the same angle, so the turn is 90 degrees at any time between them.
    // Angles are given in degrees and kept in radians, as the check below shows.
    move.AddRotationKey(0, 0, 0, 90);
    move.AddRotationKey(2, 0, 0, 90);
    EXPECT_NEAR(move.GetRotationKeys()[0].value.z, 1.5707964f, 1e-7f);

    // The context already turns a quarter about z; the animator moves by (1, 0, 0) at t = 1 and
    // turns a quarter itself. A point goes through the animator first: (1, 0, 0) turns to
    // (0, 1, 0), moves to (1, 1, 0), and the context turns that to (-1, 1, 0).
    RenderContext context = At(1);
    // Marks the matrix as stale and to be built from the angles. Apply has to bring it up to date
    // before combining it with the keys, which is why the flag is clear afterwards.
    context.transform.flags = Transform::kOutOfDate | Transform::kEuler;
    context.transform.angles = {0, 0, 3.14159265f / 2};
    move.Apply(nullptr, context, nullptr);
    EXPECT_EQ(context.transform.flags & Transform::kOutOfDate, 0);
    const _vector3 p = Map(context.transform.matrix, {1, 0, 0});
    EXPECT_NEAR(p.x, -1, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-5f);

    // With no keys giving a value the context is left alone.
    AnimatorTransform single;
    // One key is too few to evaluate, so the 5s must not reach the matrix.
    single.AddPositionKey(0, 5, 5, 5);
    RenderContext untouched = At(0);
    single.Apply(nullptr, untouched, nullptr);
    EXPECT_EQ(untouched.transform.matrix[12], 0.0f);

    // Looping: t = 3 on keys 0..2 evaluates at 1.
    AnimatorTransform looped;
    looped.AddScaleKey(0, 1, 1, 1);
    looped.AddScaleKey(2, 3, 3, 3);
    looped.SetLoop(true);
    RenderContext later = At(3);
    looped.Apply(nullptr, later, nullptr);
    // Time 1 is halfway between scales 1 and 3, so x = 1 is scaled to 2.
    EXPECT_NEAR(Map(later.transform.matrix, {1, 0, 0}).x, 2, 1e-5f);
}

TEST(AnimatorTransform, StoredFormIsPositionRotationScale)
{
    AnimatorTransform keys;
    keys.AddPositionKey(1, 1, 2, 3);
    keys.AddScaleKey(2, 4, 5, 6);
    // Added after the scale key but stored before it. Its angles are 0, so the conversion from
    // degrees does not show in the bytes.
    keys.AddRotationKey(3, 0, 0, 0);
    ArchiveMem out;
    out.Open(nullptr, false, 0);
    ASSERT_TRUE(keys.Serialize(out));
    const std::string expected =
        Le32(1) + Floats({1, 1, 2, 3}) + Le32(1) + Floats({3, 0, 0, 0}) + Le32(1) + Floats({2, 4, 5, 6});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), out.Length()), expected);

    AnimatorTransform back;
    ArchiveMem in;
    in.Attach(expected.data(), unsigned(expected.size()));
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_EQ(back.GetScaleKeys()[0].value.y, 5.0f);
    EXPECT_EQ(back.GetRotationKeys()[0].time, 3.0f);
}

DrawAvatar::ModelMeshInfo Mesh(const char* name)
{
    // Zeroed first and copied one byte short of the full size, so the name stays terminated even
    // if it is cut.
    DrawAvatar::ModelMeshInfo info{};
    std::strncpy(info.name, name, sizeof(info.name) - 1);
    return info;
}

// The item mesh the avatar wears, or "" when it wears none.
std::string Worn(DrawAvatar& avatar)
{
    for (const auto& info : avatar.GetMeshInfos())
        if (info.kind == DrawAvatar::kKindItemMesh)
            return info.name;
    return "";
}

TEST(AnimatorFace, ChoosesTheKeyAtOrAfterTheTimeOnce)
{
    // Looping takes off whole ranges of 2, so 2.5 becomes 0.5 and picks k1. An exact multiple such
    // as 4 counts as the end, not as 0, and picks k2. Without looping, 2.5 has no key at or after
    // it and nothing is put on.
    const struct {
        bool loop;
        float t;
        const char* worn;  // nullptr: nothing set
    } cases[] = {
        {false, 0.0f, "k0"},
        {false, 0.5f, "k1"},
        {false, 1.0f, "k1"},
        {false, 1.5f, "k2"},
        {false, 2.0f, "k2"},
        {false, 2.5f, nullptr},
        {true, 2.5f, "k1"},
        {true, 4.0f, "k2"},
        {true, 1e9f, "k2"},  // far past the end,
                             // looped in one step
        {false, -1.0f, "k0"},
    };
    for (const auto& c : cases) {
        // A new avatar and animator for each row, because the animator skips a key it has already
        // set.
        DrawAvatar avatar;
        AnimatorFace face;
        face.AddKey(2, {Mesh("k2")});
        face.AddKey(0, {Mesh("k0")});
        face.AddKey(1, {Mesh("k1")});
        face.SetLoop(c.loop);
        RenderContext context = At(c.t);
        face.Apply(&avatar, context, nullptr);
        EXPECT_EQ(Worn(avatar), c.worn ? c.worn : "") << c.t << " loop " << c.loop;
    }

    // The same key is set once: a list changed in between stays until another key's time comes.
    DrawAvatar avatar;
    AnimatorFace face;
    face.AddKey(0, {Mesh("k0")});
    face.AddKey(1, {Mesh("k1")});
    RenderContext context = At(0.5f);
    face.Apply(&avatar, context, nullptr);
    // An index into the sorted keys: at 0.5 the next key is the one at 1.
    EXPECT_EQ(face.GetCurrent(), 1);
    avatar.SetItemMeshes({Mesh("other")});
    context.time = 1.0f;
    // Time 1 still picks key 1, so its meshes are not put on again and the other mesh stays.
    face.Apply(&avatar, context, nullptr);
    EXPECT_EQ(Worn(avatar), "other");
    context.time = 0.0f;
    face.Apply(&avatar, context, nullptr);
    EXPECT_EQ(Worn(avatar), "k0");

    // Without keys nothing happens at any time, and a drawable that is no avatar is left alone.
    AnimatorFace none;
    DrawObj plain;
    for (float t : {0.0f, 1.0f}) {
        RenderContext at = At(t);
        none.Apply(&avatar, at, nullptr);
        // This animator does have keys, so it must find out for itself that its target is no
        // avatar.
        face.Apply(&plain, at, nullptr);
    }
    EXPECT_EQ(Worn(avatar), "k0");
}

TEST(AnimatorFace, StoredFormCountsEachKeysEntries)
{
    AnimatorFace face;
    face.AddKey(1, {Mesh("eyes"), Mesh("mouth")});
    face.AddKey(0, {});
    ArchiveMem out;
    out.Open(nullptr, false, 0);
    ASSERT_TRUE(face.Serialize(out));
    const std::string bytes(reinterpret_cast<const char*>(out.Data()), out.Length());
    // The count, then a time and an entry count for each of the two keys, then two mesh entries of
    // 76 bytes. The key without entries comes first because keys are sorted by time.
    ASSERT_EQ(bytes.size(), 4u + 8 + 8 + 2 * 76);
    EXPECT_EQ(bytes.substr(0, 20), Le32(2) + F32(0) + Le32(0) + F32(1) + Le32(2));

    AnimatorFace back;
    ArchiveMem in;
    in.Attach(bytes.data(), unsigned(bytes.size()));
    ASSERT_TRUE(back.Serialize(in));
    ASSERT_EQ(back.GetKeys().GetCount(), 2u);
    ASSERT_EQ(back.GetKeys()[1].value.size(), 2u);
    EXPECT_STREQ(back.GetKeys()[1].value[1].name, "mouth");

    // Each shorter prefix must fail as a whole, even when the first key was already complete.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        AnimatorFace truncated;
        ArchiveMem part;
        part.Attach(bytes.data(), unsigned(cut));
        EXPECT_FALSE(truncated.Serialize(part)) << cut;
        EXPECT_EQ(truncated.GetKeys().GetCount(), 0u) << cut;
    }
}

TEST(AnimatorBone, WithoutAnAvatarNothingIsQueued)
{
    // Animations are looked up through the target, so without one the name is dropped and no key
    // is made.
    AnimatorBone bone;
    bone.AppendAnimation("walk");
    EXPECT_EQ(bone.GetKeys().GetCount(), 0u);
    DrawAvatar avatar;  // no model: it cannot load the animation
    bone.SetTarget(&avatar);
    bone.AppendAnimation("walk");
    EXPECT_EQ(bone.GetKeys().GetCount(), 0u);
    EXPECT_EQ(bone.GetTotal(), 0.0f);

    // Stored names read back without a target keep a total of 0.
    const std::string stored = Le32(2) + F32(0) + Str("idle") + F32(2) + Str("walk");
    AnimatorBone back;
    ArchiveMem in;
    in.Attach(stored.data(), unsigned(stored.size()));
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_EQ(back.GetKeys().GetCount(), 2u);
    EXPECT_EQ(back.GetTotal(), 0.0f);
    // Markers that show both ends are written even though the total is 0.
    float start = 7, end = -7;
    back.GetTimeRange(start, end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 0.0f);
}

}  // namespace
