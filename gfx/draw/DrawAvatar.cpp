/*
 * Keeps an animated instance in step with the model and mesh list of a drawable node. A load or
 * unload deletes the instance before the base class releases the model it was built on, and a load
 * then builds a new one from meshes_. The list itself survives Unload, so it can be filled before
 * loading. Item mesh changes go to both the list and the live instance, so a later rebuild wears
 * the same meshes.
 */
#include "gfx/draw/DrawAvatar.h"

#include <cstring>
#include <string>

#include "foundation/sys/Archive.h"
#include "gfx/draw/DrawSerial.h"
#include "gfx/models/ModelCal.h"
#include "gfx/models/ModelCalInst.h"

DrawAvatar::~DrawAvatar()
{
    DeleteInstance();
}

bool DrawAvatar::LoadModel(const char* name)
{
    Unload();
    const bool found = DrawObj::LoadModel(name);
    RebuildInstance();
    return found;
}

void DrawAvatar::Unload()
{
    DeleteInstance();
    DrawObj::Unload();
}

void DrawAvatar::Reset()
{
    DrawObj::Reset();
    if (model_ && instance_)
        instance_->ForgetAnimation();
}

void DrawAvatar::Draw(Renderer3D* renderer, RenderContext& context)
{
    if (renderer && model_ && instance_)
        instance_->Render(renderer, context.dt, meshes_);
}

ModelCal* DrawAvatar::GetModelCal() const
{
    return dynamic_cast<ModelCal*>(model_);
}

void DrawAvatar::RebuildInstance()
{
    ModelCal* model = GetModelCal();
    if (!model)
        return;
    DeleteInstance();
    instance_ = new ModelCalInst(model, meshes_);
}

bool DrawAvatar::LoadAnimation(const char* name)
{
    ModelCal* model = GetModelCal();
    if (!model || !name || !model->EnsureAnimation(name))
        return false;
    // Replaces an existing instance too, so a pointer taken from GetInstance earlier is no longer
    // valid.
    RebuildInstance();
    return true;
}

float DrawAvatar::GetAnimationDuration(const char* name)
{
    ModelCal* model = GetModelCal();
    return model && name ? model->GetAnimationDuration(name) : 0.0f;
}

bool DrawAvatar::PlayAction(const char* name)
{
    if (!GetModelCal() || !instance_ || !name)
        return false;
    return instance_->PlayAction(name);
}

int DrawAvatar::SetItemMeshes(const MeshList& given)
{
    // The list may be this avatar's own.
    const MeshList list = given;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->kind != kKindItemMesh) {
            ++it;
            continue;
        }
        // Detached while the entry's name still exists. The erase below yields the next entry, so
        // only the skip branch advances the iterator.
        if (instance_)
            instance_->DetachMesh(it->name);
        it = meshes_.erase(it);
    }
    int added = 0;
    for (const ModelMeshInfo& wanted : list) {
        // Zeroed first, so the name stays terminated when all but its last byte are copied.
        ModelMeshInfo entry{};
        // A caller's name need not end inside its field.
        std::memcpy(entry.name, wanted.name, strnlen(wanted.name, sizeof(entry.name) - 1));
        entry.colour = wanted.colour;
        entry.useColour = 1;
        entry.kind = kKindItemMesh;
        meshes_.push_back(entry);
        ++added;
        if (instance_)
            instance_->AttachMesh(entry.name);
    }
    return added;
}

bool DrawAvatar::SerializeExtra(Archive& archive)
{
    // The mesh list follows the subtree with its count, so the form reads back in step.
    if (!archive.IsReading()) {
        bool ok = WriteU32(archive, static_cast<uint32_t>(meshes_.size()));
        for (const ModelMeshInfo& entry : meshes_)
            ok = ok && archive.Write(&entry, sizeof(entry));
        return ok;
    }
    uint32_t count = 0;
    if (!ReadU32(archive, count))
        return false;
    // Read into a local list, so an archive that ends early leaves meshes_ as it was.
    MeshList read;
    for (uint32_t i = 0; i < count; ++i) {
        ModelMeshInfo entry;
        if (!archive.Read(&entry, sizeof(entry)))
            return false;
        entry.name[sizeof(entry.name) - 1] = '\0';
        read.push_back(entry);
    }
    meshes_ = read;
    // SerializeAt loaded the model before this call, so the current instance was built with the
    // previous list and has to be replaced.
    RebuildInstance();
    return true;
}

void DrawAvatar::DeleteInstance()
{
    delete instance_;
    instance_ = nullptr;
}
