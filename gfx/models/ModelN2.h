// A static mesh model (".smf"): one mesh of submeshes with positions and faces, no skeleton. The
// file is our own small format ("SMF\0", version 699..1000, submeshes of positions and index
// triples) or a mesh file of the skeletal library ("CMF\0", the same version range); both are
// checked whole before anything is built from them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/models/Model.h"

class CalCoreModel;

class ModelN2 : public Model {
public:
    ModelN2();
    ~ModelN2() override;

    // The archive path is not used: the entry is found through the index.
    bool Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index) override;

    // Copies the stored positions and faces of one submesh into `positions` (room for
    // MeshBuffers::kMaxVertices triples) and `faces` (room for kMaxFaces triples). Returns 1, or -1
    // when there is no such submesh.
    int GetMesh(int submesh, float* positions, int& count, int* faces, int& faceCount);

    int GetMeshId() const { return meshId_; }
    int GetSubmeshCount() const;

private:
    std::unique_ptr<CalCoreModel> core_;
    int meshId_ = -1;
};
