// A drawable skeletal character: a Cal3D model, its own animated instance, and the list of meshes
// the instance wears (base meshes, equipped items and the item meshes a face animator swaps), each
// with an optional colour.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/draw/DrawObj.h"
#include "gfx/models/ModelMeshInfo.h"

class ModelCal;
class ModelCalInst;

class DrawAvatar : public DrawObj {
public:
    static constexpr uint32_t kKindBase = 0;
    static constexpr uint32_t kKindItem = 1;
    static constexpr uint32_t kKindItemMesh = 2;  // set by SetItemMeshes

    // One worn mesh; 76 bytes, stored raw in the serialised form.
    using ModelMeshInfo = ::ModelMeshInfo;
    using MeshList = std::vector<ModelMeshInfo>;

    DrawAvatar() = default;
    ~DrawAvatar() override;

    // Unload, the model by name, then a new instance wearing the mesh list.
    bool LoadModel(const char* name) override;
    // Deletes the instance, then releases like any drawable.
    void Unload() override;
    // Children reset; the instance forgets its current animation, so the next request starts it.
    void Reset() override;
    int GetType() override { return kTypeAvatar; }
    // The instance, played on by the context's dt, wearing the mesh list.
    void Draw(Renderer3D* renderer, RenderContext& context) override;

    // A new instance of the model wearing the mesh list; nothing without a model.
    void RebuildInstance();
    // Whether the model holds, or could load, the named animation; the instance is rebuilt then.
    bool LoadAnimation(const char* name);
    // Seconds; 0 without a model or such an animation.
    float GetAnimationDuration(const char* name);
    // False without a model or instance, or when the animation is already playing.
    bool PlayAction(const char* name);
    // Takes off every item mesh, then wears each mesh of list as an item mesh in its colour;
    // the number put on.
    int SetItemMeshes(const MeshList& list);

    // Filled by callers before the model loads.
    MeshList& GetMeshInfos() { return meshes_; }
    ModelCal* GetModelCal() const;
    ModelCalInst* GetInstance() const { return instance_; }

protected:
    bool SerializeExtra(Archive& archive) override;

private:
    void DeleteInstance();

    ModelCalInst* instance_ = nullptr;
    MeshList meshes_;
};
