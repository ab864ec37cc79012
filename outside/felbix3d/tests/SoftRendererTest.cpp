#include "outside/felbix3d/SoftRenderer.h"

#include "outside/felbix3d/tests/RenderFixture.h"
#include "testing/gtest.h"

using namespace felbix3d_test;

TEST(SoftRenderer, UnitTriangleLandsInTheDefaultView)
{
    Canvas canvas;
    SoftRenderer renderer;
    float identity[16];
    Translation(0, 0, 0, identity);
    renderer.SetTarget(&canvas.target);
    renderer.Begin();
    renderer.BeginFrame();
    renderer.SetTransform(identity);
    renderer.DrawMesh(kUnitTriangle, 3, kUnitTriangle, kOneFace, 1, 0);
    renderer.EndFrame();
    renderer.End();
    EXPECT_GT(canvas.Covered(), 50);
    EXPECT_TRUE(canvas.GuardsIntact());
}
