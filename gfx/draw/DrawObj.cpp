/*
 * Runs a reference-counted tree of drawables through loading, rendering and serialising. Render
 * checks the time range, lets the animators act, composes the node's transform into the context,
 * then draws the node and passes the context to its children. Serialising walks the same tree, and
 * each kind adds its own fields last through SerializeExtra. Reading recreates objects by type
 * number and adds them through AddAnimator and AddChild, whose references Unload gives back. A
 * failed read unloads each node on the way up.
 */
#include "gfx/draw/DrawObj.h"

#include <string>

#include "foundation/sys/Archive.h"
#include "foundation/data/ResourceMgr.h"
#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/draw/DrawLight.h"
#include "gfx/draw/DrawSerial.h"
#include "gfx/draw/DrawShape.h"
#include "gfx/models/Model.h"
#include "outside/felbix3d/Renderer3D.h"

namespace {

const char kNoModel[] = "null";

// Whether node is root or lies below it.
bool InSubtree(DrawObj* root, const DrawObj* node)
{
    if (root == node)
        return true;
    for (size_t i = 0; i < root->GetChildCount(); ++i)
        if (InSubtree(root->GetChild(i), node))
            return true;
    return false;
}

bool WriteVector(Archive& archive, const _vector3& v)
{
    const float values[3] = {v.x, v.y, v.z};
    return DrawSerial::WriteFloats(archive, values, 3);
}

bool ReadVector(Archive& archive, _vector3& v)
{
    float values[3];
    if (!DrawSerial::ReadFloats(archive, values, 3))
        return false;
    v = {values[0], values[1], values[2]};
    return true;
}

// The transform in its stored order: angles, flags, matrix, quaternion (w first), pivot, offset,
// scale, anchor, position.
bool SerializeTransform(Archive& archive, Transform& transform)
{
    // The matrix is written as it stands, not rebuilt, and the flags carry the out-of-date mark,
    // so a rebuild can still happen after reading. One transform takes 153 bytes: six vectors of
    // 12, the flag byte, 64 for the matrix and 16 for the quaternion.
    if (!archive.IsReading()) {
        const float quaternion[4] = {transform.rotation.w, transform.rotation.x, transform.rotation.y,
                                     transform.rotation.z};
        return WriteVector(archive, transform.angles) && archive.Write(&transform.flags, 1) &&
               DrawSerial::WriteFloats(archive, transform.matrix, 16) &&
               DrawSerial::WriteFloats(archive, quaternion, 4) && WriteVector(archive, transform.pivot) &&
               WriteVector(archive, transform.offset) && WriteVector(archive, transform.scale) &&
               WriteVector(archive, transform.anchor) && WriteVector(archive, transform.position);
    }
    Transform read;
    float quaternion[4];
    if (!ReadVector(archive, read.angles) || !archive.Read(&read.flags, 1) ||
        !DrawSerial::ReadFloats(archive, read.matrix, 16) || !DrawSerial::ReadFloats(archive, quaternion, 4) ||
        !ReadVector(archive, read.pivot) || !ReadVector(archive, read.offset) || !ReadVector(archive, read.scale) ||
        !ReadVector(archive, read.anchor) || !ReadVector(archive, read.position))
        return false;
    read.rotation = {quaternion[1], quaternion[2], quaternion[3], quaternion[0]};
    transform = read;
    return true;
}

}  // namespace

DrawObj::~DrawObj()
{
    // Qualified because the derived part is already destroyed, so no override could run here.
    DrawObj::Unload();
}

DrawObj* DrawObj::CreateDrawObj(int type)
{
    switch (type) {
    case kTypeObj: return new DrawObj;
    case kTypeAvatar: return new DrawAvatar;
    case kTypeLight: return new DrawLight;
    case kTypeShape: return new DrawShape;
    default: return nullptr;
    }
}

void DrawObj::Render(Renderer3D* renderer, RenderContext context)
{
    float start = kRangeStart;
    float end = kRangeEnd;
    TimeRange(start, end);
    // A subtree without animators keeps the empty range 65535 to -65535, which no time satisfies.
    // A range of 0 to 2 draws at time 2 but not at 2.1, and one that ends at 0 is not drawn at
    // all.
    if (!(start <= context.time && context.time <= end && end > 0.0f))
        return;
    // Animators run before Compose, so a change they make to transform_ counts in this frame.
    for (Animator* animator : animators_)
        animator->Apply(this, context, renderer);
    Compose(context, transform_);
    if (renderer)
        renderer->SetTransform(context.transform.matrix);
    Draw(renderer, context);
    for (DrawObj* child : children_)
        child->Render(renderer, context);
}

void DrawObj::TimeRange(float& start, float& end)
{
    for (Animator* animator : animators_)
        animator->GetTimeRange(start, end);
    for (DrawObj* child : children_)
        child->TimeRange(start, end);
}

bool DrawObj::LoadModel(const char* name)
{
    // The old model goes back even when the new name is null, empty or unknown; the node is then
    // left not ready.
    ReleaseModel();
    ResourceMgr* resources = resources_;
    Resource* resource = resources && name && *name ? resources->Get(name) : nullptr;
    model_ = dynamic_cast<Model*>(resource);
    if (resource && !model_)
        resources->Release(resource);
    // Kept apart from resources_, so a SetResources call between load and release does not send
    // the model back to a different manager.
    modelSource_ = model_ ? resources : nullptr;
    ready_ = model_ ? 1 : 0;
    return model_ != nullptr;
}

void DrawObj::Unload()
{
    for (Animator* animator : animators_)
        animator->Release();
    animators_.clear();
    for (DrawObj* child : children_)
        child->Release();
    children_.clear();
    transform_.SetIdentity();
    ReleaseModel();
}

void DrawObj::Reset()
{
    for (DrawObj* child : children_)
        child->Reset();
}

bool DrawObj::IsReady()
{
    if (!ready_)
        return false;
    for (DrawObj* child : children_)
        if (!child->IsReady())
            return false;
    return true;
}

int DrawObj::GetType()
{
    return kTypeObj;
}

bool DrawObj::Serialize(Archive& archive)
{
    return SerializeAt(archive, 0);
}

bool DrawObj::SerializeAt(Archive& archive, int depth)
{
    if (!archive.IsReading()) {
        WriteString(archive, model_ ? model_->GetName() : std::string(kNoModel));
        bool ok = WriteU32(archive, storedValue_) && SerializeTransform(archive, transform_) &&
                  WriteU32(archive, static_cast<uint32_t>(animators_.size()));
        for (Animator* animator : animators_)
            ok = ok && WriteU32(archive, static_cast<uint32_t>(animator->GetType())) && animator->Serialize(archive);
        ok = ok && WriteU32(archive, static_cast<uint32_t>(children_.size()));
        for (DrawObj* child : children_)
            ok = ok && WriteU32(archive, static_cast<uint32_t>(child->GetType())) &&
                 child->SerializeAt(archive, depth + 1);
        return ok && SerializeExtra(archive);
    }

    Unload();
    std::string name;
    uint32_t stored = 0;
    // The root is at depth 0, so a node at depth 64 is accepted and one at 65 is refused, which
    // bounds the recursion.
    if (depth > kMaxReadDepth || !ReadString(archive, name) || !ReadU32(archive, stored))
        return false;
    // The model has to come before the rest: DrawAvatar::LoadModel calls Unload, which would drop
    // animators and children already read and reset the matrix. A model that is not found leaves
    // the node not ready, but the read goes on. A node stored without a model counts as ready,
    // even if an earlier load had failed.
    if (name == kNoModel)
        ready_ = 1;
    else
        LoadModel(name.c_str());
    storedValue_ = stored;
    bool ok = SerializeTransform(archive, transform_);
    uint32_t count = 0;
    ok = ok && ReadU32(archive, count);
    // Each animator and child takes bytes of the form, so a corrupt count ends with the form.
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint32_t type = 0;
        Animator* animator =
            ReadU32(archive, type) && type <= 0xFF ? Animator::CreateAnimator(static_cast<int>(type)) : nullptr;
        if (!animator) {
            ok = false;
            break;
        }
        // Added before it is read, so a bone animator reads its timing from this avatar.
        AddAnimator(animator);
        ok = animator->Serialize(archive);
    }
    ok = ok && ReadU32(archive, count);
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint32_t type = 0;
        DrawObj* child = ReadU32(archive, type) && type <= 0xFF ? CreateDrawObj(static_cast<int>(type)) : nullptr;
        if (!child) {
            ok = false;
            break;
        }
        // Added before it is read, so the child has this node's resources for its own LoadModel,
        // and Unload releases it if the read fails. A new child has no children, so the loop test
        // cannot refuse it.
        AddChild(child);
        ok = child->SerializeAt(archive, depth + 1);
    }
    ok = ok && SerializeExtra(archive);
    if (!ok)
        Unload();
    return ok;
}

bool DrawObj::SerializeExtra(Archive&)
{
    return true;
}

void DrawObj::Draw(Renderer3D*, RenderContext&) {}

void DrawObj::AddAnimator(Animator* animator)
{
    if (!animator)
        return;
    if (animator->GetType() == Animator::kTypeBone)
        if (DrawAvatar* avatar = dynamic_cast<DrawAvatar*>(this))
            animator->SetTarget(avatar);
    animator->AddRef();
    animators_.push_back(animator);
}

// With B a child of A, adding A to B searches A's subtree, meets B and is refused without taking a
// reference.
void DrawObj::AddChild(DrawObj* child)
{
    // A node that is already above this one would make the tree a loop.
    if (!child || InSubtree(child, this))
        return;
    if (!child->resources_)
        child->resources_ = resources_;
    child->AddRef();
    children_.push_back(child);
}

void DrawObj::ReleaseModel()
{
    if (!model_)
        return;
    if (modelSource_)
        modelSource_->Release(model_);
    model_ = nullptr;
    modelSource_ = nullptr;
}
