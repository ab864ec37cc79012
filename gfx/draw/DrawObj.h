// A node of a 3D scene's drawable tree: a model, a transform, animators that act on the node while
// it renders, and child drawables. The tree is drawn through the outside renderer; a node draws
// only while the time lies inside the range its animators and children cover. DrawObj itself is a
// grouping node; DrawAvatar, DrawLight and DrawShape draw something. A child that would close a
// loop is refused, so a tree read from a form or built by a script always ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/ObjBase.h"
#include "gfx/draw/RenderContext.h"

class Animator;
class Archive;
class Model;
class Renderer3D;
class ResourceMgr;

class DrawObj : public ObjBase {
public:
    static constexpr int kTypeObj = 0;
    static constexpr int kTypeAvatar = 1;
    static constexpr int kTypeLight = 2;
    static constexpr int kTypeShape = 3;
    // Callers gathering a time range start from this empty range.
    static constexpr float kRangeStart = 65535.0f;
    static constexpr float kRangeEnd = -65535.0f;

    DrawObj() = default;
    DrawObj(const DrawObj&) = delete;
    DrawObj& operator=(const DrawObj&) = delete;
    ~DrawObj() override;

    // A new drawable of type 0 to 3 (numbered as above), uncounted; null for any other type.
    static DrawObj* CreateDrawObj(int type);

    // Draws this node and its children when the context's time lies in the node's range.
    virtual void Render(Renderer3D* renderer, RenderContext context);
    // Widens [start, end] by every animator's and every child's range.
    virtual void TimeRange(float& start, float& end);
    // Takes the model of that name from the node's resources; ready is whether it was found.
    virtual bool LoadModel(const char* name);
    // Where LoadModel takes models from (not owned, outlives the node; null: nowhere). A child
    // added without resources of its own takes this node's, so a tree read from a form loads its
    // models from its root's.
    void SetResources(ResourceMgr* resources) { resources_ = resources; }
    ResourceMgr* GetResources() const { return resources_; }
    // Releases the animators, the children and the model; the matrix becomes the identity.
    virtual void Unload();
    // Resets every child (animators keep their state).
    virtual void Reset();
    // Ready and every child ready.
    virtual bool IsReady();
    virtual int GetType();
    // Writes the node and its subtree, or reads them back when the archive reads. A read that
    // ends early, or names an animator or drawable type that does not exist, is refused: false,
    // and the node is left unloaded.
    virtual bool Serialize(Archive& archive);
    // Draws this node's own model; nothing here.
    virtual void Draw(Renderer3D* renderer, RenderContext& context);

    // Ignored when null. A bone animator added to an avatar drives it. Adds a reference.
    void AddAnimator(Animator* animator);
    // Adds a reference.
    void AddChild(DrawObj* child);

    Transform& GetTransform() { return transform_; }
    Model* GetModel() const { return model_; }
    size_t GetChildCount() const { return children_.size(); }
    DrawObj* GetChild(size_t index) const { return children_[index]; }
    size_t GetAnimatorCount() const { return animators_.size(); }
    Animator* GetAnimator(size_t index) const { return animators_[index]; }
    // The one value only a serialised form sets.
    uint32_t GetStoredValue() const { return storedValue_; }

protected:
    // A node read from a form nests at most this deep.
    static constexpr int kMaxReadDepth = 64;

    bool SerializeAt(Archive& archive, int depth);
    // The kind's own fields after the subtree: nothing here.
    virtual bool SerializeExtra(Archive& archive);
    void ReleaseModel();

    uint8_t ready_ = 1;
    std::vector<DrawObj*> children_;
    std::vector<Animator*> animators_;
    Model* model_ = nullptr;
    ResourceMgr* resources_ = nullptr;
    // The resources the model was taken from, which it goes back to.
    ResourceMgr* modelSource_ = nullptr;
    Transform transform_;
    uint32_t storedValue_ = 0;
};
