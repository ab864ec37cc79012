// A light of the drawable tree, placed by the node's transform.
#pragma once

#include "gfx/draw/DrawObj.h"

class DrawLight : public DrawObj {
public:
    int GetType() override { return kTypeLight; }
    // SetLight with the power and the colour (its components given in reverse order).
    void Draw(Renderer3D* renderer, RenderContext& context) override;

    void SetColour(float c0, float c1, float c2);
    const float* GetColour() const { return colour_; }
    void SetPower(float power) { power_ = power; }
    float GetPower() const { return power_; }

protected:
    // The power and the colour after the subtree.
    bool SerializeExtra(Archive& archive) override;

private:
    float colour_[3] = {1.0f, 1.0f, 1.0f};
    float power_ = 1.0f;
};
