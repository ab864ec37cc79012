/*
 * Hands the node's power and colour to the renderer as a light, and stores them after the subtree,
 * power first and the colour in its unreversed order.
 */
#include "gfx/draw/DrawLight.h"

#include "foundation/sys/Archive.h"
#include "gfx/draw/DrawSerial.h"
#include "outside/felbix3d/Renderer3D.h"

void DrawLight::Draw(Renderer3D* renderer, RenderContext&)
{
    if (!renderer)
        return;
    const RenderLight light = {0, power_, {colour_[2], colour_[1], colour_[0]}, 1.0f};
    renderer->SetLight(&light);
}

void DrawLight::SetColour(float c0, float c1, float c2)
{
    colour_[0] = c0;
    colour_[1] = c1;
    colour_[2] = c2;
}

bool DrawLight::SerializeExtra(Archive& archive)
{
    if (!archive.IsReading())
        return DrawSerial::WriteFloat(archive, power_) && DrawSerial::WriteFloats(archive, colour_, 3);
    // Read into locals, so a form that ends early changes neither field.
    float power;
    float colour[3];
    if (!DrawSerial::ReadFloat(archive, power) || !DrawSerial::ReadFloats(archive, colour, 3))
        return false;
    power_ = power;
    SetColour(colour[0], colour[1], colour[2]);
    return true;
}
