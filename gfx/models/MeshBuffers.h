// The fixed buffers every mesh submission goes through: one set for avatars (positions, normals,
// faces) and one for static meshes (positions, faces). They are used by one thread at a time:
// whoever holds the renderer. A submesh that does not fit is refused, never cut.
#pragma once

namespace MeshBuffers {

constexpr int kMaxVertices = 30000;
constexpr int kMaxFaces = 50000;

// kMaxVertices float triples / kMaxFaces int triples each.
float* AvatarPositions();
float* AvatarNormals();
int* AvatarFaces();
float* ShapePositions();
int* ShapeFaces();

}  // namespace MeshBuffers
