/*
 * Checks that the logging renderer records the name of each call in order, separated by spaces,
 * while the drawing still reaches the canvas. A second test fills the log past its bound and
 * checks that it ends in a mark and then stays as it is.
 */
#include "outside/felbix3d/LoggedRenderer.h"

#include "outside/felbix3d/tests/RenderFixture.h"
#include "testing/gtest.h"

using namespace felbix3d_test;

TEST(LoggedRenderer, NamesEverySlotInCallOrderAndStillDraws)
{
    Canvas canvas;
    LoggedRenderer renderer;
    EXPECT_EQ(renderer.Calls(), "");

    float identity[16];
    Translation(0, 0, 0, identity);
    float lightAt[16];
    Translation(0, -6, 0, lightAt);
    RenderLight light = Light(1, 1, 1);
    RenderMaterial material = Material(1, 1, 1);
    renderer.SetTarget(&canvas.target);
    renderer.Begin();
    renderer.BeginFrame();
    renderer.SetTransform(lightAt);
    renderer.SetLight(&light);
    renderer.SetTransform(identity);
    renderer.SetMaterial(&material);
    renderer.DrawMesh(kUnitTriangle, 3, kUnitTriangle, kOneFace, 1, 0);
    renderer.EndFrame();
    renderer.Unused5();
    renderer.Unused9();
    renderer.End();

    EXPECT_EQ(renderer.Calls(),
              "SetTarget Begin BeginFrame SetTransform SetLight SetTransform SetMaterial DrawMesh EndFrame Unused5 "
              "Unused9 End");
    EXPECT_GT(canvas.Covered(), 0);
}

TEST(LoggedRenderer, StopsAtItsBoundAndSaysSo)
{
    LoggedRenderer renderer;
    std::string calls;
    // Each call adds at least the eight letters of its name, so kLogLimit calls overrun a log of
    // kLogLimit characters whatever the limit is.
    for (size_t i = 0; i < LoggedRenderer::kLogLimit; ++i)
        renderer.EndFrame();
    calls = renderer.Calls();
    EXPECT_LE(calls.size(), LoggedRenderer::kLogLimit);
    // Stops the test here if the log is too short, since size() - 4 would wrap around below.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.substr(calls.size() - 4), " ...");
    EXPECT_EQ(calls.substr(0, 18), "EndFrame EndFrame ");
    renderer.End();
    EXPECT_EQ(renderer.Calls(), calls) << "nothing is added after the mark";
}
