/*
 * Each drawable gets its own CalModel over a core shared through ModelCal, and attached_ records
 * the mesh ids so that Build can recreate that model at any time. PlayAction and PlayCycle both
 * ask Animation for an id, which may load the animation and rebuild the model before the mixer is
 * touched. Render then advances the pose and passes each submesh through the MeshBuffers arrays to
 * the renderer. An empty cal_ means the character has no usable skeleton, and attaching, playing
 * and drawing then do nothing.
 */
#include "gfx/models/ModelCalInst.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "common/native/cal3d.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "gfx/models/MeshBuffers.h"
#include "gfx/models/ModelCal.h"
#include "outside/felbix3d/Renderer3D.h"

static_assert(sizeof(CalIndex) == sizeof(int), "faces go to the renderer as int triples");

namespace {

// The colour entry of the mesh list for a mesh, if one asks to colour it.
const ModelMeshInfo* ColourEntry(const std::vector<ModelMeshInfo>& meshList, const std::string& meshName)
{
    // The first entry that has the colour flag and the right name wins; later duplicates are not
    // looked at.
    for (const ModelMeshInfo& entry : meshList) {
        if (!entry.useColour)
            continue;
        // Comparing lengths first makes this a whole-name match: without it an entry "arm" would
        // also colour a mesh called "armour". strnlen stops at the end of the array even when no
        // NUL is found.
        const size_t length = strnlen(entry.name, sizeof(entry.name));
        if (length == meshName.size() && strncasecmp(entry.name, meshName.c_str(), length) == 0)
            return &entry;
    }
    return nullptr;
}

}  // namespace

// The character is borrowed through a raw pointer, so it must outlive this instance.
ModelCalInst::ModelCalInst(ModelCal* model, const std::vector<ModelMeshInfo>& meshList) : model_(model)
{
    // AttachMesh needs cal_, so the model is made first, while attached_ is still empty. If that
    // leaves cal_ empty, each entry of the list is logged as not found.
    Build();
    for (const ModelMeshInfo& entry : meshList) {
        const std::string name(entry.name, strnlen(entry.name, sizeof(entry.name)));
        if (!AttachMesh(name)) {
            Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "Cant find mesh named : %s\n", name.c_str());
        }
    }
    // Cal3D hands a material set to the meshes attached at that moment, so the call inside Build,
    // made before the list was attached, did not reach these.
    if (cal_)
        cal_->setMaterialSet(0);
    current_ = -1;
    actionDelay_ = 0.0f;
}

// Defined here because the header only forward-declares CalModel, and unique_ptr needs the whole
// type to delete it.
ModelCalInst::~ModelCalInst() = default;

void ModelCalInst::Build()
{
    cal_.reset();
    CalCoreModel* core = model_ ? model_->GetCoreModel() : nullptr;
    // The library's model needs a skeleton: a character whose skeleton failed to load draws
    // nothing.
    if (!core || !core->getCoreSkeleton())
        return;
    cal_.reset(new CalModel(core));
    // Ids below this count are known to the new mixer. With 3 animations loaded, ids 0 to 2 can
    // play at once, while id 3, loaded later, makes Animation rebuild.
    animationsAtBuild_ = core->getCoreAnimationCount();
    for (int id : attached_)
        cal_->attachMesh(id);
    cal_->setMaterialSet(0);
}

bool ModelCalInst::AttachMesh(const std::string& name)
{
    if (!cal_)
        return false;
    CalCoreModel* core = model_->GetCoreModel();
    int id = core->getCoreMeshId(name);
    if (id < 0)
        id = model_->LoadMesh(name);
    // The id is recorded only after the library has accepted the mesh, so a rebuild does not
    // replay a refused one.
    if (id < 0 || !cal_->attachMesh(id))
        return false;
    attached_.push_back(id);
    return true;
}

bool ModelCalInst::DetachMesh(const std::string& name)
{
    if (!cal_)
        return false;
    // Only looks the name up and, unlike AttachMesh, loads nothing: a mesh the character does not
    // know cannot be attached here.
    const int id = model_->GetCoreModel()->getCoreMeshId(name);
    if (id < 0)
        return false;
    for (size_t i = 0; i < attached_.size(); ++i) {
        if (attached_[i] == id) {
            // The id must leave attached_ as well as the model, or the next Build would bring the
            // mesh back.
            attached_.erase(attached_.begin() + long(i));
            break;
        }
    }
    return cal_->detachMesh(id);
}

int ModelCalInst::Animation(const std::string& name)
{
    if (!cal_ || !model_)
        return -1;
    CalCoreModel* core = model_->GetCoreModel();
    // EnsureAnimation reports only success, so the id is looked up again after it.
    if (core->getCoreAnimationId(name) < 0 && !model_->EnsureAnimation(name))
        return -1;
    const int id = core->getCoreAnimationId(name);
    if (id < 0 || id == current_)
        return -1;
    // The mixer knows only the animations there were when it was made: one loaded since needs a
    // new one (the attached meshes come along).
    if (id >= animationsAtBuild_)
        Build();
    // Build empties cal_ before making a new model, so it is checked again. current_ is left for
    // the caller to set.
    return cal_ ? id : -1;
}

bool ModelCalInst::PlayAction(const std::string& name)
{
    const int id = Animation(name);
    if (id < 0)
        return false;
    current_ = id;
    // The same delay serves as fade-in and fade-out, and the constructor sets it to 0, so the
    // action starts at full weight. The last argument is Cal3D's auto lock, which holds the final
    // keyframe instead of removing the action when it ends.
    if (model_->GetCoreModel()->getCoreAnimationCount() > 0)
        cal_->getMixer()->executeAction(id, actionDelay_, actionDelay_, 1.0f, true);
    return true;
}

bool ModelCalInst::PlayCycle(const std::string& name)
{
    const int id = Animation(name);
    if (id < 0)
        return false;
    current_ = id;
    // Blends to full weight over 0 seconds, so the loop takes effect without a fade.
    cal_->getMixer()->blendCycle(id, 1.0f, 0.0f);
    return true;
}

void ModelCalInst::Render(Renderer3D* renderer, float dt, const std::vector<ModelMeshInfo>& meshList)
{
    if (!cal_ || !renderer)
        return;
    // The pose must be advanced before vertices are fetched, since they are computed from the
    // current skeleton state.
    cal_->update(dt);
    CalRenderer* cal = cal_->getRenderer();
    if (!cal->beginRendering())
        return;
    float* positions = MeshBuffers::AvatarPositions();
    float* normals = MeshBuffers::AvatarNormals();
    int* faces = MeshBuffers::AvatarFaces();
    std::vector<CalMesh*>& meshes = cal_->getVectorMesh();
    const int meshCount = cal->getMeshCount();
    for (int m = 0; m < meshCount && size_t(m) < meshes.size(); ++m) {
        const ModelMeshInfo* entry = ColourEntry(meshList, meshes[m]->getCoreMesh()->getName());
        const int submeshCount = cal->getSubmeshCount(m);
        for (int s = 0; s < submeshCount; ++s) {
            if (!cal->selectMeshSubmesh(m, s))
                continue;
            // The library's copy calls below take no buffer size, so this test must come before
            // them. An oversized submesh is skipped and the rest of the mesh is still drawn.
            if (cal->getVertexCount() > MeshBuffers::kMaxVertices || cal->getFaceCount() > MeshBuffers::kMaxFaces) {
                Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault,
                    "submesh %d of mesh %s is larger than the mesh buffers\n", s,
                    meshes[m]->getCoreMesh()->getName().c_str());
                continue;
            }
            RenderMaterial material{{0.0f, 0.0f, 0.0f, 1.0f}, {}, {0.0f, 0.0f, 0.0f, 1.0f}};
            // Both branches fill diffuse as blue, green, red, alpha. A colour of 0x000080FF gives
            // 0, 0.502, 1 and alpha 1; its top byte is not read.
            if (entry) {
                material.diffuse[0] = float((entry->colour >> 16) & 0xFF) / 255.0f;
                material.diffuse[1] = float((entry->colour >> 8) & 0xFF) / 255.0f;
                material.diffuse[2] = float(entry->colour & 0xFF) / 255.0f;
                material.diffuse[3] = 1.0f;
            } else {
                unsigned char colour[4];
                cal->getDiffuseColor(colour);
                material.diffuse[0] = float(colour[2]) / 255.0f;
                material.diffuse[1] = float(colour[1]) / 255.0f;
                material.diffuse[2] = float(colour[0]) / 255.0f;
                material.diffuse[3] = float(colour[3]) / 255.0f;
            }
            // The next submesh overwrites the same arrays, so each one is drawn before the loop
            // moves on.
            const int vertexCount = cal->getVertices(positions);
            cal->getNormals(normals);
            const int faceCount = cal->getFaces(faces);
            renderer->SetMaterial(&material);
            renderer->DrawMesh(positions, vertexCount, normals, faces, faceCount, 0);
        }
    }
    cal->endRendering();
}
