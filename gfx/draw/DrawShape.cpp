#include "gfx/draw/DrawShape.h"

#include <cstdlib>

#include "gfx/models/MeshBuffers.h"
#include "gfx/models/ModelN2.h"
#include "outside/felbix3d/Renderer3D.h"

void DrawShape::Draw(Renderer3D* renderer, RenderContext&)
{
    ModelN2* mesh = dynamic_cast<ModelN2*>(model_);
    if (!renderer || !mesh)
        return;
    float* positions = MeshBuffers::ShapePositions();
    int* faces = MeshBuffers::ShapeFaces();
    int count = 0;
    int faceCount = 0;
    if (mesh->GetMesh(0, positions, count, faces, faceCount) != 1)
        return;
    // The renderer takes the longer material record of a shape: zeros and a random colour in
    // bytes 20 to 31.
    float material[1076 / sizeof(float)] = {};
    for (int i = 5; i <= 7; ++i)
        material[i] = static_cast<float>(std::rand() % 100) / 100.0f;
    renderer->SetMaterial(reinterpret_cast<const RenderMaterial*>(material));
    // The shape has no normals of its own: the positions stand in for them.
    renderer->DrawMesh(positions, count, positions, faces, faceCount, 0);
}
