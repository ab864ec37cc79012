// One drawable's animated instance of a ModelCal: its own skeletal-library model with the meshes
// of the drawable's mesh list attached, its current animation, and the triangles it hands the
// renderer each frame. The library's mixer knows only the animations there were when the model
// was made, so an animation loaded later makes the model anew with the same meshes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/models/ModelMeshInfo.h"

class CalModel;
class ModelCal;
class Renderer3D;

class ModelCalInst {
public:
    // Attaches every mesh of the list, loading those the character does not know yet; a mesh that
    // cannot be found is reported and left out.
    ModelCalInst(ModelCal* model, const std::vector<ModelMeshInfo>& meshList);
    ~ModelCalInst();
    ModelCalInst(const ModelCalInst&) = delete;
    ModelCalInst& operator=(const ModelCalInst&) = delete;

    // Advances the animation by dt seconds and draws every submesh; entries of the mesh list with
    // the colour flag colour their mesh (names compared without case).
    void Render(Renderer3D* renderer, float dt, const std::vector<ModelMeshInfo>& meshList);

    // False when the animation is unknown or already the current one.
    bool PlayAction(const std::string& name);
    bool PlayCycle(const std::string& name);
    bool AttachMesh(const std::string& name);
    bool DetachMesh(const std::string& name);

    // Forgets the current animation, so the next request starts it again.
    void ForgetAnimation() { current_ = -1; }
    int GetCurrentAnimation() const { return current_; }
    ModelCal* GetModel() const { return model_; }
    CalModel* GetCalModel() const { return cal_.get(); }

private:
    // (Re)makes the library's model with the meshes attached so far.
    void Build();
    // The id of an animation that may start now (loading it when needed), or -1.
    int Animation(const std::string& name);

    ModelCal* model_;
    std::unique_ptr<CalModel> cal_;
    int current_ = -1;
    float actionDelay_ = 0.0f;
    int animationsAtBuild_ = 0;
    std::vector<int> attached_;
};
