// A skeletal character (".cfg"): a text entry naming the skeleton, meshes, materials and
// animations of one character in the skeletal library, each loaded from its own archive entry.
// Drawables animate it through their own ModelCalInst.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/models/Model.h"

class CalCoreModel;

// One "key = value" line of a character description.
struct ModelCfgLine {
    std::string key;
    std::string value;
};

// The lines of a character description that have a key and an '=': blanks and tabs around the
// '=' are skipped, lines starting with '#' or a carriage return are comments, and the last line
// counts whether or not a newline ends it.
std::vector<ModelCfgLine> ParseModelCfg(const std::string& text);

class ModelCal : public Model {
public:
    ModelCal();
    ~ModelCal() override;

    // True once the entry was read; parts that fail to load are left out.
    bool Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index) override;

    // Each loads one entry by name; the new id, or -1. A second skeleton is refused.
    int LoadSkeleton(const std::string& name);
    int LoadAnimation(const std::string& name);
    int LoadMesh(const std::string& name);
    int LoadMaterial(const std::string& name);

    // The animation is known, or loaded now.
    bool EnsureAnimation(const std::string& name);
    // Seconds; 0 when there is no animation of that name.
    float GetAnimationDuration(const std::string& name);

    CalCoreModel* GetCoreModel() const { return core_.get(); }
    float GetScale() const { return scale_; }
    int GetMaterials() const { return materials_; }

private:
    std::unique_ptr<CalCoreModel> core_;
    float scale_ = 1.0f;
    int materials_ = 0;
};
