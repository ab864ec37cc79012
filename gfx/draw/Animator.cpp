/*
 * Drives drawables from keyed time: an animator is made by type number, filled by Serialize or the
 * Add and Append methods, asked for its range, and applied at the context's time. The bone and
 * face animators take their playing range from their own GetTimeRange, while the transform and
 * submesh animators use the first and last key of each array. A bone animator needs its target
 * before keys are read or appended, because its length comes from the target's animation
 * durations. The face animator remembers the key it last set, so its Apply depends on earlier
 * calls.
 */
#include "gfx/draw/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/sys/Archive.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/draw/DrawSerial.h"

namespace {

// The range the keyed animators gather their own S and E from.
void OwnRange(Animator& animator, float& start, float& end)
{
    // GetTimeRange may only widen the values it is given, so they need a defined starting point
    // before the call.
    start = DrawObj::kRangeStart;
    end = DrawObj::kRangeEnd;
    animator.GetTimeRange(start, end);
}

void WidenByKeys(float first, float last, float& start, float& end)
{
    start = std::min(start, first);
    end = std::max(end, last);
}

}  // namespace

// ---- Animator

Animator* Animator::CreateAnimator(int type)
{
    switch (type) {
    case kTypeBone: return new AnimatorBone;
    case kTypePlace: return new AnimatorPlace;
    case kTypeSubMesh: return new AnimatorSubMesh;
    case kTypeTransform: return new AnimatorTransform;
    case kTypeFace: return new AnimatorFace;
    default: return nullptr;
    }
}

int Animator::GetType()
{
    return 0;
}

bool Animator::Serialize(Archive&)
{
    return true;
}

void Animator::Apply(DrawObj*, RenderContext&, Renderer3D*) {}

void Animator::GetTimeRange(float& start, float& end)
{
    start = 0.0f;
    end = 0.0f;
}

void Animator::SetTarget(DrawAvatar*) {}

// ---- AnimatorBone

bool AnimatorBone::Serialize(Archive& archive)
{
    if (!SerializeKeys(archive, keys_))
        return false;
    if (archive.IsReading()) {
        // The total is not stored but summed again from the target. Without a target it stays 0,
        // WrapKeyTime then refuses the range and Apply plays nothing; setting the target
        // afterwards does not recompute it.
        total_ = 0.0f;
        if (target_)
            for (const StringKey& key : keys_.GetKeys()) {
                const std::string name(key.value.data(), key.value.size());
                target_->LoadAnimation(name.c_str());
                total_ += target_->GetAnimationDuration(name.c_str());
            }
    }
    return true;
}

void AnimatorBone::Apply(DrawObj* drawable, RenderContext& context, Renderer3D*)
{
    if (keys_.IsEmpty())
        return;
    float start, end, t;
    OwnRange(*this, start, end);
    if (!WrapKeyTime(context.time, start, end, GetLoop(), t))
        return;
    // The key before the first later one is the animation now due. With lengths of 2 and 3 s the
    // keys lie at 0 and 2 and the total is 5: time 2.5 gives i = 2, so the second plays. Past the
    // end without looping, the clamped time stays on the last one.
    const size_t i = keys_.FirstKeyAfter(t);
    // The action is played on the drawable passed in; target_ serves only for loading and
    // durations. Any other kind of drawable gives null and is skipped.
    DrawAvatar* avatar = dynamic_cast<DrawAvatar*>(drawable);
    if (i > 0 && avatar) {
        const ic_string& name = keys_[i - 1].value;
        avatar->PlayAction(std::string(name.data(), name.size()).c_str());
    }
}

void AnimatorBone::GetTimeRange(float& start, float& end)
{
    start = std::min(start, 0.0f);
    end = std::max(end, total_);
}

void AnimatorBone::AppendAnimation(const char* name)
{
    if (!name || !target_ || !target_->LoadAnimation(name))
        return;
    // The running total before this animation is its start time, so the key must be added before
    // the total grows.
    keys_.Add(StringKey{total_, ic_string(name)});
    total_ += target_->GetAnimationDuration(name);
}

// ---- AnimatorPlace

bool AnimatorPlace::Serialize(Archive& archive)
{
    if (!archive.IsReading())
        return DrawSerial::WriteFloat(archive, start_) && DrawSerial::WriteFloat(archive, end_);
    // Both values go through locals, so a read that ends early leaves the old range whole.
    float start, end;
    if (!DrawSerial::ReadFloat(archive, start) || !DrawSerial::ReadFloat(archive, end))
        return false;
    start_ = start;
    end_ = end;
    return true;
}

void AnimatorPlace::GetTimeRange(float& start, float& end)
{
    start = start_;
    end = end_;
}

// ---- AnimatorSubMesh

bool AnimatorSubMesh::Serialize(Archive& archive)
{
    return SerializeKeys(archive, keys_);
}

void AnimatorSubMesh::Apply(DrawObj*, RenderContext& context, Renderer3D*)
{
    // The keys around the time are found and nothing on the drawable changes.
    if (keys_.GetCount() < 2)
        return;
    float t;
    if (WrapKeyTime(context.time, keys_[0].time, keys_[keys_.GetCount() - 1].time, GetLoop(), t))
        keys_.FirstKeyAfter(t);
}

void AnimatorSubMesh::GetTimeRange(float& start, float& end)
{
    if (!keys_.IsEmpty())
        WidenByKeys(keys_[0].time, keys_[keys_.GetCount() - 1].time, start, end);
}

void AnimatorSubMesh::AddKey(float time, const char* name)
{
    // A null name is kept as an empty one, since a string cannot be built from a null pointer.
    keys_.Add(StringKey{time, ic_string(name ? name : "")});
}

// ---- AnimatorTransform

bool AnimatorTransform::Serialize(Archive& archive)
{
    // The stored order is position, rotation, scale, unlike the order of the members. If a read
    // ends in a later array, the arrays already read are dropped too, so no partial set of keys
    // remains.
    if (!SerializeKeys(archive, position_) || !SerializeKeys(archive, rotation_) || !SerializeKeys(archive, scale_)) {
        position_.Clear();
        rotation_.Clear();
        scale_.Clear();
        return false;
    }
    return true;
}

void AnimatorTransform::Apply(DrawObj*, RenderContext& context, Renderer3D*)
{
    Transform own;
    _vector3 value;
    // Each array wraps over its own last key time: when looping at 4 s, positions ending at 2 s
    // are back at 0 while rotations ending at 3 s are at 1. An array with fewer than two keys
    // gives no value and leaves its part at the default.
    if (position_.Evaluate(context.time, GetLoop(), value)) {
        own.position = value;
        own.flags |= Transform::kOutOfDate;
    }
    if (rotation_.Evaluate(context.time, GetLoop(), value)) {
        own.angles = value;
        own.flags |= Transform::kOutOfDate | Transform::kEuler;
    }
    if (scale_.Evaluate(context.time, GetLoop(), value)) {
        own.scale = value;
        own.flags |= Transform::kOutOfDate;
    }
    if (!(own.flags & Transform::kOutOfDate))
        return;
    // Row vectors: a point goes through the animator's matrix first.
    float product[16];
    // The product needs its own buffer because the context's matrix is one of the inputs.
    MultiplyMatrix(own.GetMatrix(), context.transform.GetMatrix(), product);
    std::memcpy(context.transform.matrix, product, sizeof(product));
    // Marks the matrix just written as current; the context's separate position, angles and scale
    // do not contain the keyed part.
    context.transform.flags &= static_cast<uint8_t>(~Transform::kOutOfDate);
}

void AnimatorTransform::GetTimeRange(float& start, float& end)
{
    // An array with a single key still widens the range, although Evaluate needs two to give a
    // value.
    for (const VectorKeyArray* keys : {&position_, &scale_, &rotation_})
        if (!keys->IsEmpty())
            WidenByKeys((*keys)[0].time, (*keys)[keys->GetCount() - 1].time, start, end);
}

void AnimatorTransform::AddPositionKey(float time, float x, float y, float z)
{
    position_.Add(VectorKey{time, {x, y, z}});
}

void AnimatorTransform::AddScaleKey(float time, float x, float y, float z)
{
    scale_.Add(VectorKey{time, {x, y, z}});
}

void AnimatorTransform::AddRotationKey(float time, float degreesX, float degreesY, float degreesZ)
{
    const float pi = 3.1415927f;
    // Evaluate blends each angle as a plain number, so keys at 350 and 10 degrees turn back
    // through 180 rather than forward through 0.
    rotation_.Add(VectorKey{time, {degreesX * pi / 180.0f, degreesY * pi / 180.0f, degreesZ * pi / 180.0f}});
}

// ---- AnimatorFace

bool AnimatorFace::Serialize(Archive& archive)
{
    // Each key stores how many entries follow it, so the form can be read back in step.
    if (!archive.IsReading()) {
        bool ok = WriteU32(archive, static_cast<uint32_t>(keys_.GetCount()));
        for (const auto& key : keys_.GetKeys()) {
            ok = ok && DrawSerial::WriteFloat(archive, key.time) &&
                 WriteU32(archive, static_cast<uint32_t>(key.value.size()));
            // Entries are stored as raw bytes, so the size and layout of ModelMeshInfo are part of
            // the stored form.
            for (const DrawAvatar::ModelMeshInfo& entry : key.value)
                ok = ok && archive.Write(&entry, sizeof(entry));
        }
        return ok;
    }
    keys_.Clear();
    // Forgets the key last set, so that the next Apply can set a list from the new keys even at
    // the same index.
    current_ = -1;
    uint32_t count = 0;
    if (!ReadU32(archive, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        AnimKey<DrawAvatar::MeshList> key{};
        uint32_t entries = 0;
        bool ok = DrawSerial::ReadFloat(archive, key.time) && ReadU32(archive, entries);
        for (uint32_t e = 0; ok && e < entries; ++e) {
            DrawAvatar::ModelMeshInfo entry;
            ok = archive.Read(&entry, sizeof(entry));
            // The name comes straight from the stream and may lack its terminator.
            entry.name[sizeof(entry.name) - 1] = '\0';
            if (ok)
                key.value.push_back(entry);
        }
        if (!ok) {
            keys_.Clear();
            return false;
        }
        keys_.Append(key);
    }
    return true;
}

void AnimatorFace::Apply(DrawObj* drawable, RenderContext& context, Renderer3D*)
{
    float start, end;
    OwnRange(*this, start, end);
    float t = context.time;
    if (GetLoop() && end > 0.0f && t > end) {
        // As many whole lengths off as bring t into (0, end], in one step however late t is.
        const double lengths = std::ceil((static_cast<double>(t) - end) / end);
        // With end 2, time 5 loses two lengths and becomes 1, while 4 loses one and stays at 2.
        // Unlike WrapKeyTime, this keeps end itself, which the last key's list still covers.
        t = static_cast<float>(static_cast<double>(t) - lengths * end);
        // Rounding back to float can land just above end; one more length off keeps the check
        // below from dropping the frame.
        if (t > end)
            t -= end;
    }
    if (t > end)
        return;
    size_t d = 0;
    // With keys at 1 and 2 s, time 1 gives d = 0 and 1.5 gives d = 1, as a key's own time still
    // belongs to it.
    for (size_t i = 0; i < keys_.GetCount(); ++i)
        if (keys_[i].time < t)
            d = i + 1;
    if (d == keys_.GetCount() || static_cast<int>(d) == current_)
        return;
    DrawAvatar* avatar = dynamic_cast<DrawAvatar*>(drawable);
    if (!avatar)
        return;
    avatar->SetItemMeshes(keys_[d].value);
    // Recorded only once an avatar has taken the list, so a call with another drawable does not
    // use up the key.
    current_ = static_cast<int>(d);
}

void AnimatorFace::GetTimeRange(float& start, float& end)
{
    if (keys_.IsEmpty())
        return;
    // The first list is worn from time 0, however late its key is, so the range starts there.
    start = 0.0f;
    end = std::max(end, keys_[keys_.GetCount() - 1].time);
}

void AnimatorFace::AddKey(float time, const DrawAvatar::MeshList& meshes)
{
    keys_.Add(AnimKey<DrawAvatar::MeshList>{time, meshes});
}
