// A static mesh of the drawable tree, drawn in a random diffuse colour.
#pragma once

#include "gfx/draw/DrawObj.h"

class DrawShape : public DrawObj {
public:
    int GetType() override { return kTypeShape; }
    // The model's first submesh; nothing when the model is not a static mesh or has none.
    void Draw(Renderer3D* renderer, RenderContext& context) override;
};
