/*
 * Loads one static mesh into a private CalCoreModel that serves only as its container. Load picks
 * a reader by the first four bytes: library meshes are checked and then parsed by CalLoader, the
 * others go through SmfMesh and BuildMesh. Both paths end in the same CalCoreMesh, so
 * GetSubmeshCount and GetMesh need not know which format it came from. meshId_ stays -1 until a
 * load succeeds, and the queries then report nothing.
 */
#include "gfx/models/ModelN2.h"

#include <algorithm>
#include <cstdio>

#include "common/native/cal3d.h"
#include "foundation/core/Log.h"
#include "gfx/models/CalFileCheck.h"
#include "gfx/models/MeshBuffers.h"
#include "gfx/models/SmfMesh.h"

namespace {

// Our own format, built into a mesh of the skeletal library: positions only, zero normals, no
// bone influences.
CalCoreMeshPtr BuildMesh(const SmfMesh& smf)
{
    // The smart pointer owns the mesh while it is built, so an early return releases it with the
    // submeshes already added.
    CalCoreMeshPtr mesh(new CalCoreMesh);
    for (const SmfSubmesh& sub : smf.submeshes) {
        const int vertices = int(sub.positions.size() / 3);
        const int faces = int(sub.faces.size() / 3);
        CalCoreSubmesh* core = new CalCoreSubmesh;
        // The zeros ask for no texture coordinates and no springs. Until addCoreSubmesh takes the
        // submesh over, it belongs to this function and must be deleted on failure.
        if (!core->reserve(vertices, 0, faces, 0)) {
            delete core;
            return nullptr;
        }
        core->setLodCount(0);
        for (int v = 0; v < vertices; ++v) {
            CalCoreSubmesh::Vertex vertex;
            vertex.position = CalVector(sub.positions[v * 3], sub.positions[v * 3 + 1], sub.positions[v * 3 + 2]);
            vertex.normal = CalVector(0.0f, 0.0f, 0.0f);
            // No collapse target and no collapsing faces, in line with the LOD count of 0: the
            // mesh has a single level of detail.
            vertex.collapseId = -1;
            vertex.faceCollapseCount = 0;
            core->setVertex(v, vertex);
        }
        for (int f = 0; f < faces; ++f) {
            CalCoreSubmesh::Face face;
            // SmfMesh::Read has already refused indices beyond the vertices, so they are copied
            // without another test.
            for (int k = 0; k < 3; ++k)
                face.vertexId[k] = sub.faces[f * 3 + k];
            core->setFace(f, face);
        }
        mesh->addCoreSubmesh(core);
    }
    return mesh;
}

}  // namespace

ModelN2::ModelN2() : core_(new CalCoreModel("dummy")) {}

// Defined here, where CalCoreModel is a complete type that unique_ptr can delete.
ModelN2::~ModelN2() = default;

bool ModelN2::Load(const std::string& entryName, const std::string&, ZipFileSystem* index)
{
    index_ = index;
    std::vector<unsigned char> bytes;
    // An object takes one mesh: once a load has succeeded, further calls return false and keep the
    // first. A failed load may be tried again.
    if (meshId_ >= 0 || !ReadEntry(entryName, bytes))
        return false;
    CalCoreMeshPtr mesh;
    std::string why;
    // The fourth byte compared is the literal's own NUL. Anything else, including an entry shorter
    // than four bytes, goes to SmfMesh::Read, which refuses what is not its format.
    if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "CMF")) {
        // A mesh of the skeletal library, held to our version range; it is never skinned.
        if (CalFileCheck::Mesh(bytes.data(), bytes.size(), -1, SmfMesh::kFirstVersion, SmfMesh::kLastVersion, why)) {
            // The source reads from bytes, which must stay alive until the loader returns.
            CalMemorySource source(bytes.data(), bytes.size());
            mesh = CalLoader::loadCoreMesh(source);
            if (!mesh)
                why = "the mesh reader refused it";
        }
    } else {
        SmfMesh smf;
        if (SmfMesh::Read(bytes.data(), bytes.size(), smf, why))
            mesh = BuildMesh(smf);
    }
    if (!mesh) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "static mesh %s refused: %s\n", entryName.c_str(),
            why.c_str());
        return false;
    }
    mesh->setName(entryName);
    meshId_ = core_->addCoreMesh(mesh.get());
    // Registers the entry name with the core model, so the mesh can also be found by name there.
    if (meshId_ >= 0)
        core_->addMeshName(entryName, meshId_);
    return meshId_ >= 0;
}

int ModelN2::GetSubmeshCount() const
{
    CalCoreMesh* mesh = meshId_ >= 0 ? core_->getCoreMesh(meshId_) : nullptr;
    return mesh ? mesh->getCoreSubmeshCount() : 0;
}

int ModelN2::GetMesh(int submesh, float* positions, int& count, int* faces, int& faceCount)
{
    // Cleared before any test, so a caller that ignores the -1 sees an empty mesh instead of old
    // counts.
    count = 0;
    faceCount = 0;
    CalCoreMesh* mesh = meshId_ >= 0 ? core_->getCoreMesh(meshId_) : nullptr;
    if (!mesh || submesh < 0 || submesh >= mesh->getCoreSubmeshCount())
        return -1;
    CalCoreSubmesh* sub = mesh->getCoreSubmesh(submesh);
    std::vector<CalCoreSubmesh::Vertex>& vertices = sub->getVectorVertex();
    std::vector<CalCoreSubmesh::Face>& subFaces = sub->getVectorFace();
    // Both readers refuse larger submeshes; this only keeps the buffers safe whatever happens.
    if (vertices.size() > size_t(MeshBuffers::kMaxVertices) || subFaces.size() > size_t(MeshBuffers::kMaxFaces))
        return -1;
    for (size_t v = 0; v < vertices.size(); ++v) {
        positions[v * 3] = vertices[v].position.x;
        positions[v * 3 + 1] = vertices[v].position.y;
        positions[v * 3 + 2] = vertices[v].position.z;
    }
    for (size_t f = 0; f < subFaces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            faces[f * 3 + k] = int(subFaces[f].vertexId[k]);
    // The counts are in vertices and triangles, not array elements: 4 vertices and 2 faces fill 12
    // floats and 6 ints.
    count = int(vertices.size());
    faceCount = int(subFaces.size());
    return 1;
}
