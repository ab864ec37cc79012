/*
 * Draws small scenes into a guarded canvas in memory and checks the pixels for placement,
 * clipping, depth, lighting and the handling of bad input. Most tests build a Frame, which opens a
 * frame on a fresh zeroed canvas, then add lights, draw, and read the canvas straight away, often
 * without EndFrame. Because the canvas starts at alpha 0 and drawn pixels get 255, alpha tells
 * drawn from untouched. The expected positions follow from the default camera, and the expected
 * brightness from the ambient share plus the lights.
 */
#include "outside/felbix3d/SoftRenderer.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "outside/felbix3d/tests/RenderFixture.h"
#include "testing/gtest.h"

using namespace felbix3d_test;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// A renderer on a canvas, inside one frame, with the identity as world matrix.
struct Frame {
    // The renderer is given the canvas's pixel pointer, so the canvas is declared first and
    // outlives it. A Frame should not be copied: the copied target would still point into the
    // first canvas's memory.
    Canvas canvas;
    SoftRenderer renderer;

    explicit Frame(uint32_t width = 192, uint32_t height = 192, uint32_t smooth = 1) : canvas(width, height, smooth)
    {
        renderer.SetTarget(&canvas.target);
        renderer.Begin();
        renderer.BeginFrame();
        Place(0, 0, 0);
    }

    void Place(float x, float y, float z)
    {
        float m[16];
        Translation(x, y, z, m);
        renderer.SetTransform(m);
    }

    // Moves the world matrix to the light, because SetLight reads its position from there, then
    // puts it back to the origin. A Place meant for a mesh therefore has to come after the last
    // AddLight.
    void AddLight(float x, float y, float z, const RenderLight& light)
    {
        Place(x, y, z);
        renderer.SetLight(&light);
        Place(0, 0, 0);
    }

    // With the default null normals the mesh is lit by its face's own normal, even on a smooth
    // target. The material is set on each call, so none is left over from an earlier mesh.
    void Draw(const float* vertices, int count, const RenderMaterial& material, const int* faces = kOneFace,
              int faceCount = 1, const float* normals = nullptr)
    {
        renderer.SetMaterial(&material);
        renderer.DrawMesh(vertices, count, normals, faces, faceCount, 0);
    }

    // The mean colour (blue, green, red) of the covered pixels.
    void MeanColour(double out[3]) const
    {
        // Stays at zero when nothing was drawn, as the division at the end is skipped for a count
        // of 0. Callers that need a real colour check the coverage as well.
        out[0] = out[1] = out[2] = 0;
        int count = 0;
        for (uint32_t row = 0; row < canvas.height; ++row) {
            for (uint32_t x = 0; x < canvas.width; ++x) {
                const uint8_t* p = canvas.Pixel(x, row);
                if (p[3] == 0)
                    continue;
                ++count;
                for (int c = 0; c < 3; ++c)
                    out[c] += p[c];
            }
        }
        for (int c = 0; c < 3 && count > 0; ++c)
            out[c] /= count;
    }
};

// Every pixel premultiplied: no colour channel above its alpha.
bool Premultiplied(const Canvas& canvas)
{
    for (uint32_t row = 0; row < canvas.height; ++row) {
        for (uint32_t x = 0; x < canvas.width; ++x) {
            const uint8_t* p = canvas.Pixel(x, row);
            // Untouched pixels pass as well, since their four bytes are all 0.
            if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3])
                return false;
        }
    }
    return true;
}

// Mean column of the covered pixels.
double MeanColumn(const Canvas& canvas)
{
    double sum = 0;
    int count = 0;
    for (uint32_t row = 0; row < canvas.height; ++row) {
        for (uint32_t x = 0; x < canvas.width; ++x) {
            if (canvas.Pixel(x, row)[3] != 0) {
                sum += x;
                ++count;
            }
        }
    }
    return count == 0 ? -1 : sum / count;
}

// A triangle in the plane y = depth facing the default camera, centred on (x, z).
void Facing(float x, float depth, float z, float size, float out[9])
{
    // Two corners lie at z - size and one at z + size, so the given point is the middle of the
    // bounding box. The centroid lies size / 3 towards smaller z, which is higher in the picture.
    const float v[9] = {x - size, depth, z - size, x + size, depth, z - size, x, depth, z + size};
    std::memcpy(out, v, sizeof(v));
}

}  // namespace

TEST(SoftRenderer, UnitTriangleNearTheOriginLandsPremultipliedInTheDefaultView)
{
    Frame frame;
    frame.AddLight(0, -6, 0, Light(1, 1, 1, 2));
    frame.Draw(kUnitTriangle, 3, Material(1, 1, 1));
    frame.renderer.EndFrame();
    frame.renderer.End();
    // At a distance of about 8.4 units and 166 pixels per unit at distance 1, the triangle is
    // about 20 pixels wide and 15 high, so roughly 150 pixels are expected.
    EXPECT_GT(frame.canvas.Covered(), 100);
    EXPECT_TRUE(Premultiplied(frame.canvas));
    EXPECT_TRUE(frame.canvas.GuardsIntact());
    // Surfaces are opaque.
    for (uint32_t row = 0; row < 192; ++row) {
        for (uint32_t x = 0; x < 192; ++x) {
            const uint8_t* p = frame.canvas.Pixel(x, row);
            if (p[3] != 0) {
                // An ASSERT ends the test at the first wrong pixel; an EXPECT could print up to
                // 36864 messages.
                ASSERT_EQ(p[3], 255) << x << "," << row;
            }
        }
    }
}

// The default camera looks at (0,0,3) with up (0,0,-1): a smaller z is higher in the picture.
// Rows are bottom-up, so higher in the picture means later rows in memory.
TEST(SoftRenderer, RowsAreBottomUpAndColumnsLeftToRight)
{
    struct Case {
        const char* where;
        float x, z;
        bool upperHalf;
        bool rightHalf;
    };
    // On the 192 x 192 canvas, z = 1 lands near row 136 and z = 5 near row 54, while x = 1.5 lies
    // about 30 columns from the middle. That leaves a wide margin around the dividing value of 96.
    const Case cases[] = {
        {"above, left", -1.5f, 1.0f, true, false},
        {"above, right", 1.5f, 1.0f, true, true},
        {"below, left", -1.5f, 5.0f, false, false},
        {"below, right", 1.5f, 5.0f, false, true},
    };
    for (const Case& c : cases) {
        Frame frame;
        float triangle[9];
        Facing(c.x, 0, c.z, 0.4f, triangle);
        frame.Draw(triangle, 3, Material(1, 1, 1));
        // Has to come before the means: with nothing drawn they return -1, which would pass as
        // "below" and "left".
        ASSERT_GT(frame.canvas.Covered(), 20) << c.where;
        EXPECT_EQ(frame.canvas.MeanRow() > 96, c.upperHalf) << c.where << ": mean row " << frame.canvas.MeanRow();
        EXPECT_EQ(MeanColumn(frame.canvas) > 96, c.rightHalf)
            << c.where << ": mean column " << MeanColumn(frame.canvas);
    }
}

// Triangles partly or wholly outside the view, on square and odd-sized targets: nothing is
// written beyond the picture, and what reaches into the view is drawn.
TEST(SoftRenderer, ClipsToTheViewAndNeverWritesOutsideTheTarget)
{
    enum Drawn { kNothing, kSomething, kEither };
    struct Case {
        const char* what;
        float vertices[9];
        Drawn drawn;
    };
    // The first two rows are used again by index at the end of the test, so new cases belong after
    // them.
    const Case cases[] = {
        {"covers the whole view", {-1000, 0, -1000, 1000, 0, -1000, 0, 0, 1000}, kSomething},
        {"covers it from far out", {-1e6f, 0, -1e6f, 1e6f, 0, -1e6f, 0, 0, 1e6f}, kSomething},
        {"crosses the camera's plane", {-2, -20, 3, 2, -20, 3, 0, 5, 3}, kSomething},
        {"behind the camera", {-1, -12, 3, 1, -12, 3, 0, -12, 4}, kNothing},
        {"far to the left", {-300, 0, 3, -290, 0, 3, -295, 0, 4}, kNothing},
        {"reaches in from the right", {1, 0, 2, 500, 0, 2, 1, 0, 4}, kSomething},
        {"reaches in from below", {-1, 0, 5, 1, 0, 5, 0, 0, 500}, kSomething},
        {"from behind the camera, above it", {0, -10, 1, 1, 0, 3, -1, 0, 3}, kSomething},
        // Too large to place precisely; it must only stay inside the picture.
        {"corners near the float limit", {-1e37f, 0, -1e37f, 1e37f, 0, -1e37f, 0, 0, 3e38f}, kEither},
    };
    // The odd, non-square size brings in an aspect other than 1 and rows whose length is no power
    // of two; 1x1 is the smallest usable target.
    const uint32_t sizes[][2] = {{192, 192}, {37, 23}, {1, 1}};
    for (const auto& size : sizes) {
        for (const Case& c : cases) {
            Frame frame(size[0], size[1]);
            frame.Draw(c.vertices, 3, Material(1, 1, 1));
            std::string label = std::string(c.what) + " on " + std::to_string(size[0]) + "x" + std::to_string(size[1]);
            EXPECT_TRUE(frame.canvas.GuardsIntact()) << label;
            // On a single pixel a triangle can reach into the view and still miss the pixel, so
            // there only the guard bytes are checked.
            if (size[0] > 1 && c.drawn != kEither) {
                EXPECT_EQ(frame.canvas.Covered() > 0, c.drawn == kSomething) << label;
            }
        }
    }
    // The triangles that cover the view leave no pixel out.
    for (int i = 0; i < 2; ++i) {
        // Any gap at an edge made by clipping, or at the border of the picture, would lower the
        // count from the full 851.
        Frame full(37, 23);
        full.Draw(cases[i].vertices, 3, Material(1, 1, 1));
        EXPECT_EQ(full.canvas.Covered(), 37 * 23) << cases[i].what;
    }
}

// A floor just below the eye, running from behind the camera far ahead: only the part in front of
// the camera shows, and all of it lies below the horizon, down to the bottom row.
TEST(SoftRenderer, PartBehindTheCameraIsCutAway)
{
    // The eye is at y = -8 and z = 4, and smaller z is up, so this floor lies half a unit below
    // it. It starts 12 units behind the eye and ends 48 units ahead.
    const float floor[12] = {-30, -20, 4.5f, 30, -20, 4.5f, 30, 40, 4.5f, -30, 40, 4.5f};
    const int faces[6] = {0, 1, 2, 0, 2, 3};
    Frame frame;
    frame.Draw(floor, 4, Material(1, 1, 1), faces, 2);
    int bottomRow = 0;
    int aboveHorizon = 0;
    for (uint32_t row = 0; row < 192; ++row) {
        for (uint32_t x = 0; x < 192; ++x) {
            bool covered = frame.canvas.Pixel(x, row)[3] != 0;
            // Row 0 is the bottom of the picture. The camera tilts up by 1 in 8, which puts the
            // horizon about 21 rows below the middle, near row 75, so the bound of 96 leaves room.
            bottomRow += row == 0 && covered;
            aboveHorizon += row >= 96 && covered;
        }
    }
    EXPECT_EQ(bottomRow, 192);
    EXPECT_EQ(aboveHorizon, 0);
}

TEST(SoftRenderer, NearerOfTwoOverlappingTrianglesWinsInEitherOrder)
{
    float nearTriangle[9];
    float farTriangle[9];
    Facing(0, -2, 3, 0.5f, nearTriangle);
    Facing(0, 2, 3, 1.5f, farTriangle);
    for (bool nearFirst : {true, false}) {
        Frame frame;
        if (nearFirst) {
            frame.Draw(nearTriangle, 3, Material(1, 0, 0));
            frame.Draw(farTriangle, 3, Material(0, 0, 1));
        } else {
            frame.Draw(farTriangle, 3, Material(0, 0, 1));
            frame.Draw(nearTriangle, 3, Material(1, 0, 0));
        }
        // The centre of the picture lies inside both.
        const uint8_t* centre = frame.canvas.Pixel(96, 96);
        // Byte 2 is red, the near triangle, and byte 0 is blue, the far one. With no light set,
        // the ambient share alone makes the colour non-zero.
        EXPECT_GT(centre[2], 0) << "near first: " << nearFirst;
        EXPECT_EQ(centre[0], 0) << "near first: " << nearFirst;
        // The far one still shows around the near one.
        int blue = 0;
        for (uint32_t row = 0; row < 192; ++row) {
            for (uint32_t x = 0; x < 192; ++x)
                blue += frame.canvas.Pixel(x, row)[0] > 0;
        }
        EXPECT_GT(blue, 0) << "near first: " << nearFirst;
    }
}

TEST(SoftRenderer, BeginFrameKeepsTheColoursButForgetsTheDepths)
{
    Canvas canvas;
    // A pattern that changes from byte to byte shows a clear or a partial overwrite, which a
    // zeroed canvas would hide.
    for (size_t i = 0; i < 192 * 192 * 4; ++i)
        canvas.Pixels()[i] = static_cast<uint8_t>(i * 7 + 3);
    const std::vector<uint8_t> before(canvas.Pixels(), canvas.Pixels() + 192 * 192 * 4);

    SoftRenderer renderer;
    float identity[16];
    Translation(0, 0, 0, identity);
    float nearTriangle[9];
    float farTriangle[9];
    Facing(0, -2, 3, 0.5f, nearTriangle);
    Facing(0, 2, 3, 1.5f, farTriangle);
    RenderMaterial red = Material(1, 0, 0);
    RenderMaterial blue = Material(0, 0, 1);

    renderer.SetTarget(&canvas.target);
    renderer.Begin();
    renderer.BeginFrame();
    // Compared before anything is drawn, so a difference can only come from SetTarget, Begin or
    // BeginFrame.
    EXPECT_EQ(std::vector<uint8_t>(canvas.Pixels(), canvas.Pixels() + before.size()), before);
    renderer.SetTransform(identity);
    renderer.SetMaterial(&red);
    renderer.DrawMesh(nearTriangle, 3, nearTriangle, kOneFace, 1, 0);
    renderer.EndFrame();

    // Outside the triangle the caller's pixels are untouched; the corner is far from it.
    EXPECT_EQ(std::memcmp(canvas.Pixel(0, 0), before.data(), 4), 0);
    EXPECT_EQ(std::memcmp(canvas.Pixel(191, 191), before.data() + (191 * 192 + 191) * 4, 4), 0);

    // The next frame draws a farther triangle over the same spot: the depths of the last frame
    // are gone, so it shows.
    renderer.BeginFrame();
    renderer.SetTransform(identity);
    renderer.SetMaterial(&blue);
    renderer.DrawMesh(farTriangle, 3, farTriangle, kOneFace, 1, 0);
    renderer.EndFrame();
    renderer.End();
    const uint8_t* centre = canvas.Pixel(96, 96);
    EXPECT_GT(centre[0], 0);
    EXPECT_EQ(centre[2], 0);
}

TEST(SoftRenderer, LightsSinceBeginFrameBrightenTheirSideInTheirColour)
{
    float triangle[9];
    Facing(0, 0, 3, 1.0f, triangle);
    const int turnedFace[3] = {0, 2, 1};
    // Each call renders into a new Frame, so the pictures share neither lights nor pixels. The
    // setup runs before the draw, since a light only affects meshes drawn after it, and the
    // returned coverage lets the caller rule out an empty picture.
    auto render = [&](auto setup, double mean[3], const int* faces = kOneFace) {
        Frame frame;
        setup(frame);
        frame.Draw(triangle, 3, Material(1, 1, 1), faces);
        frame.MeanColour(mean);
        return frame.canvas.Covered();
    };

    double unlit[3];
    ASSERT_GT(render([](Frame&) {}, unlit), 0);
    EXPECT_GT(unlit[0], 0) << "an unlit mesh is not black";

    double white[3];
    render([](Frame& f) { f.AddLight(0, -6, 3, Light(1, 1, 1)); }, white);
    double two[3];
    render(
        [](Frame& f) {
            // The low powers keep the sum under full brightness: 0.25 ambient + 0.3 + about 0.28
            // for the slanted light gives 0.83, against about 1.25 for the single full light, so
            // the two results stay apart.
            f.AddLight(0, -6, 3, Light(1, 1, 1, 0.3f));
            f.AddLight(2, -6, 3, Light(1, 1, 1, 0.3f));
        },
        two);
    double red[3];
    render([](Frame& f) { f.AddLight(0, -6, 3, Light(1, 0, 0)); }, red);
    double turned[3];
    render([](Frame& f) { f.AddLight(0, -6, 3, Light(1, 1, 1)); }, turned, turnedFace);
    double behind[3];
    render([](Frame& f) { f.AddLight(0, 6, 3, Light(1, 1, 1)); }, behind);
    double grazing[3];
    // Seen from the triangle's middle, this light is 27 units along the plane and only 0.5 in
    // front of it, so the cosine is about 0.02.
    render([](Frame& f) { f.AddLight(0, -0.5f, 30, Light(1, 1, 1)); }, grazing);

    for (int c = 0; c < 3; ++c) {
        // The ambient share alone gives about 64 of 255, so a gain of 50 cannot come from
        // rounding. The tolerance of 1 further down is there for rounding.
        EXPECT_GT(white[c], unlit[c] + 50) << c;
        EXPECT_GT(two[c], unlit[c] + 20) << c;
        EXPECT_LT(two[c], white[c]) << c;
        EXPECT_NEAR(turned[c], white[c], 1) << "both sides of a face are lit alike";
        EXPECT_NEAR(behind[c], unlit[c], 1) << "a light behind the face adds nothing";
        EXPECT_LT(grazing[c], white[c]) << "a light at a flat angle adds less";
    }
    EXPECT_GT(red[2], unlit[2] + 50);
    EXPECT_NEAR(red[1], unlit[1], 1);
    EXPECT_NEAR(red[0], unlit[0], 1);

    // Lights belong to their frame.
    Frame frame;
    // This light is set in a frame that draws nothing and is then closed; the mesh in the next
    // frame must come out as dark as the unlit one.
    frame.AddLight(0, -6, 3, Light(1, 1, 1));
    frame.renderer.EndFrame();
    frame.renderer.BeginFrame();
    frame.Draw(triangle, 3, Material(1, 1, 1));
    double next[3];
    frame.MeanColour(next);
    EXPECT_NEAR(next[0], unlit[0], 1);
}

TEST(SoftRenderer, MaterialDiffuseColourTintsTheMesh)
{
    float triangle[9];
    Facing(0, 0, 3, 1.0f, triangle);
    Frame frame;
    frame.AddLight(0, -6, 3, Light(1, 1, 1));
    frame.Draw(triangle, 3, Material(0, 1, 0));
    double mean[3];
    frame.MeanColour(mean);
    // Exactly 0, because a diffuse channel of 0 cancels both the ambient share and the light.
    EXPECT_EQ(mean[0], 0);
    EXPECT_GT(mean[1], 200);
    EXPECT_EQ(mean[2], 0);
}

TEST(SoftRenderer, SmoothBlendsVertexNormalsAndFlatGivesOneColourPerFace)
{
    float triangle[9];
    Facing(0, 0, 3, 1.5f, triangle);
    // Normals that lean apart, as on a curved surface.
    const float normals[9] = {-1, -1, 0, 1, -1, 0, 0, -1, 1};
    for (uint32_t smooth : {0u, 1u}) {
        Frame frame(192, 192, smooth);
        frame.AddLight(-4, -6, 3, Light(1, 1, 1));
        frame.Draw(triangle, 3, Material(1, 1, 1), kOneFace, 1, normals);
        // Counts distinct green values; material and light are white, so another channel would
        // serve as well. Flat shading must leave just one, as the face is lit once.
        std::set<int> shades;
        for (uint32_t row = 0; row < 192; ++row) {
            for (uint32_t x = 0; x < 192; ++x) {
                const uint8_t* p = frame.canvas.Pixel(x, row);
                if (p[3] != 0)
                    shades.insert(p[1]);
            }
        }
        if (smooth)
            EXPECT_GT(shades.size(), 10u);
        else
            EXPECT_EQ(shades.size(), 1u);
    }
}

TEST(SoftRenderer, TransformPlacesTheMesh)
{
    Frame left;
    left.Place(-1.5f, 0, 0);
    left.Draw(kUnitTriangle, 3, Material(1, 1, 1));
    Frame right;
    right.Place(1.5f, 0, 0);
    right.Draw(kUnitTriangle, 3, Material(1, 1, 1));
    // The shift of 1.5 units moves the mesh about 30 columns to either side of the middle, column
    // 96.
    EXPECT_LT(MeanColumn(left.canvas), 96);
    EXPECT_GT(MeanColumn(right.canvas), 96);
}

TEST(SoftRenderer, BadMeshesDrawNothingAndTheGoodFacesStillDraw)
{
    float triangle[9];
    Facing(0, 0, 3, 1.0f, triangle);
    const float nanVertex[9] = {kNaN, 0, 2, 1, 0, 4, -1, 0, 4};
    const float infVertex[9] = {kInf, 0, 2, 1, 0, 4, -1, 0, 4};
    const float flat[9] = {0, 0, 3, 0, 0, 3, 1, 0, 3};
    // With 3 vertices the valid indices are 0 to 2, so 3 is the first one out of range.
    const int beyond[3] = {0, 1, 3};
    const int negative[3] = {0, -1, 2};
    struct Case {
        const char* what;
        const float* vertices;
        int vertexCount;
        const int* faces;
        int faceCount;
    };
    const Case cases[] = {
        {"no vertices", nullptr, 3, kOneFace, 1},
        {"no faces", triangle, 3, nullptr, 1},
        {"vertex count 0", triangle, 0, kOneFace, 1},
        {"face count 0", triangle, 3, kOneFace, 0},
        {"face count below 0", triangle, 3, kOneFace, -5},
        {"vertex count below 0", triangle, -3, kOneFace, 1},
        {"index beyond the vertices", triangle, 3, beyond, 1},
        {"negative index", triangle, 3, negative, 1},
        {"NaN corner", nanVertex, 3, kOneFace, 1},
        {"infinite corner", infVertex, 3, kOneFace, 1},
        {"no area", flat, 3, kOneFace, 1},
    };
    for (const Case& c : cases) {
        Frame frame;
        // The setters get null in each case as well, and have to take it without crashing. The
        // vertices also serve as normals below, so bad values arrive by both ways.
        frame.renderer.SetMaterial(nullptr);
        frame.renderer.SetLight(nullptr);
        frame.renderer.SetTransform(nullptr);
        frame.renderer.DrawMesh(c.vertices, c.vertexCount, c.vertices, c.faces, c.faceCount, 0);
        EXPECT_EQ(frame.canvas.Covered(), 0) << c.what;
        EXPECT_TRUE(frame.canvas.GuardsIntact()) << c.what;
    }

    // A NaN world matrix or NaN normals: nothing, or lit by the face.
    Frame nanWorld;
    // The one NaN spoils x for each corner, even where the mesh's own x is 0, since 0 x NaN is
    // NaN. No corner stays finite, so the face is dropped.
    const float nanMatrix[16] = {kNaN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    nanWorld.renderer.SetTransform(nanMatrix);
    nanWorld.Draw(triangle, 3, Material(1, 1, 1));
    EXPECT_EQ(nanWorld.canvas.Covered(), 0);
    Frame nanNormals;
    // One normal each of NaN, zero length and infinity: the last also turns into NaN when divided
    // by its length. The face must still be drawn.
    const float badNormals[9] = {kNaN, kNaN, kNaN, 0, 0, 0, kInf, 0, 0};
    nanNormals.Draw(triangle, 3, Material(1, 1, 1), kOneFace, 1, badNormals);
    EXPECT_GT(nanNormals.canvas.Covered(), 0);

    // One bad face among good ones costs only itself.
    const float two[18] = {-2, 0, 2, -1, 0, 2, -1.5f, 0, 3, 1, 0, 2, 2, 0, 2, 1.5f, 0, 3};
    // The bad face, with index 9 among 6 vertices, sits between the two good ones, so a renderer
    // that stopped at it would lose the last triangle and cover fewer pixels than the good mesh.
    const int faces[9] = {0, 1, 2, 3, 4, 9, 3, 4, 5};
    Frame mixed;
    mixed.Draw(two, 6, Material(1, 1, 1), faces, 3);
    Frame good;
    const int goodFaces[6] = {0, 1, 2, 3, 4, 5};
    good.Draw(two, 6, Material(1, 1, 1), goodFaces, 2);
    EXPECT_GT(mixed.canvas.Covered(), 0);
    EXPECT_EQ(mixed.canvas.Covered(), good.canvas.Covered());
}

TEST(SoftRenderer, UnusableTargetsDrawNothing)
{
    float triangle[9];
    Facing(0, 0, 3, 1.0f, triangle);
    struct Case {
        const char* what;
        void (*spoil)(RenderTarget&);
    };
    const Case cases[] = {
        {"no pixels", [](RenderTarget& t) { t.pixels = nullptr; }},
        {"3 bytes per pixel", [](RenderTarget& t) { t.bytesPerPixel = 3; }},
        {"width 0", [](RenderTarget& t) { t.width = 0; }},
        {"height 0", [](RenderTarget& t) { t.height = 0; }},
        {"width too large", [](RenderTarget& t) { t.width = SoftRenderer::kMaxSide + 1; }},
        {"NaN in the view", [](RenderTarget& t) { t.view[5] = std::numeric_limits<float>::quiet_NaN(); }},
        {"view without an inverse", [](RenderTarget& t) { std::memset(t.view, 0, sizeof(t.view)); }},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        // Only this copy is spoilt; the canvas keeps its true size and pixel pointer, so Covered
        // and GuardsIntact still read the real picture.
        RenderTarget target = canvas.target;
        c.spoil(target);
        SoftRenderer renderer;
        RenderMaterial material = Material(1, 1, 1);
        renderer.SetTarget(&target);
        renderer.Begin();
        renderer.BeginFrame();
        renderer.SetMaterial(&material);
        renderer.DrawMesh(triangle, 3, triangle, kOneFace, 1, 0);
        renderer.EndFrame();
        renderer.End();
        EXPECT_EQ(canvas.Covered(), 0) << c.what;
        EXPECT_TRUE(canvas.GuardsIntact()) << c.what;
    }

    // No target at all, or one taken back with null.
    SoftRenderer renderer;
    // The first draw runs before a target was ever set. The second follows a good target that null
    // has replaced, so the renderer must not go on drawing into the earlier canvas.
    renderer.BeginFrame();
    renderer.DrawMesh(triangle, 3, triangle, kOneFace, 1, 0);
    Canvas canvas;
    renderer.SetTarget(&canvas.target);
    renderer.SetTarget(nullptr);
    renderer.DrawMesh(triangle, 3, triangle, kOneFace, 1, 0);
    EXPECT_EQ(canvas.Covered(), 0);
}

TEST(SoftRenderer, SameCallsGiveTheSamePicture)
{
    auto render = [] {
        Frame frame;
        frame.AddLight(-3, -5, 1, Light(1, 0.8f, 0.6f));
        frame.Draw(kUnitTriangle, 3, Material(0.9f, 0.7f, 0.5f));
        float triangle[9];
        Facing(0.5f, 1, 3, 1.2f, triangle);
        frame.Draw(triangle, 3, Material(0.2f, 0.4f, 0.9f));
        // Copies the bytes out, since the Frame ends with the lambda. The guard bytes are
        // included, and each call uses a new renderer, so a result that depended on leftover or
        // uninitialised state could show as a difference.
        return std::vector<uint8_t>(frame.canvas.memory);
    };
    EXPECT_EQ(render(), render());
}
