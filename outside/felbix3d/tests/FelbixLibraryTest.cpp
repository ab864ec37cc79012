// FELBIX.dll loaded by name, as the graphics server loads it.
#include "outside/felbix3d/Renderer3D.h"
#include "outside/felbix3d/tests/RenderFixture.h"
#include "testing/gtest.h"

#include <windows.h>

#include <string>

using namespace felbix3d_test;

namespace {

template <class Fn>
Fn Bind(HMODULE module, const char* name)
{
    // A null module skips GetProcAddress, and a missing export comes back as null too, so either
    // failure reaches the test as a null pointer it can assert on. The step through void* keeps
    // compilers from warning about a cast between unrelated function types.
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

struct Library {
    // Must stay the first member: members are initialised in declaration order, and the three Bind
    // calls below read it.
    HMODULE module = LoadLibraryA("FELBIX.dll");
    Renderer3DCreateFn create = Bind<Renderer3DCreateFn>(module, "Create");
    Renderer3DDestroyFn destroy = Bind<Renderer3DDestroyFn>(module, "Destroy");
    Renderer3DTestCallLogFn callLog = Bind<Renderer3DTestCallLogFn>(module, "TestCallLog");

    // The bound pointers and the code behind any renderer go away with the module, so a renderer
    // has to be destroyed before its Library leaves scope.
    ~Library()
    {
        if (module != nullptr)
            FreeLibrary(module);
    }

    std::string Calls() const
    {
        // Asks for the length with no buffer, then fetches the text with one byte more for the
        // terminator, which the resize drops again. For "Begin End" that is 9, a buffer of 10, and
        // a string of 9.
        int length = callLog(nullptr, 0);
        std::string text(static_cast<size_t>(length) + 1, '\0');
        EXPECT_EQ(callLog(&text[0], length + 1), length);
        text.resize(static_cast<size_t>(length));
        return text;
    }
};

// One frame as a 3D scene draws it: one light, one drawable with one mesh.
void DrawOneFrame(Renderer3D* renderer, Canvas& canvas)
{
    float identity[16];
    Translation(0, 0, 0, identity);
    float lightAt[16];
    Translation(0, -6, 0, lightAt);
    RenderLight light = Light(1, 1, 1);
    RenderMaterial material = Material(1, 0.5f, 0.25f);
    renderer->SetTarget(&canvas.target);
    renderer->Begin();
    renderer->BeginFrame();
    // The light takes its position from the transform set before SetLight, so the identity has to
    // follow before the mesh is drawn, or the mesh would be moved to the light.
    renderer->SetTransform(lightAt);
    renderer->SetLight(&light);
    renderer->SetTransform(identity);
    renderer->SetMaterial(&material);
    renderer->DrawMesh(kUnitTriangle, 3, kUnitTriangle, kOneFace, 1, 0);
    renderer->EndFrame();
    renderer->End();
}

const char kOneFrameCalls[] =
    "SetTarget Begin BeginFrame SetTransform SetLight SetTransform SetMaterial DrawMesh EndFrame End";

}  // namespace

TEST(FelbixLibrary, CreateDrawsAndLogsItsCallsThenDestroyFreesIt)
{
    Library library;
    ASSERT_NE(library.module, nullptr) << "LoadLibraryA(\"FELBIX.dll\") failed: " << GetLastError();
    ASSERT_NE(library.create, nullptr);
    ASSERT_NE(library.destroy, nullptr);
    ASSERT_NE(library.callLog, nullptr);

    Renderer3D* renderer = library.create();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(library.Calls(), "");

    Canvas canvas;
    DrawOneFrame(renderer, canvas);
    EXPECT_EQ(library.Calls(), kOneFrameCalls);
    EXPECT_GT(canvas.Covered(), 0);
    EXPECT_TRUE(canvas.GuardsIntact());

    library.destroy(renderer);
    EXPECT_EQ(library.Calls(), kOneFrameCalls) << "the log outlives the object until the next Create";

    // Freed twice, or never handed out: ignored.
    library.destroy(renderer);
    library.destroy(nullptr);

    // Comes after the repeated Destroy: a new object may be given the old address, and the stale
    // pointer would then name a live renderer.
    Renderer3D* second = library.create();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(library.Calls(), "") << "a new object starts a new log";
    second->BeginFrame();
    EXPECT_EQ(library.Calls(), "BeginFrame");
    library.destroy(second);
}

TEST(FelbixLibrary, CallLogIsCutToTheBufferAndReportsItsFullLength)
{
    Library library;
    ASSERT_NE(library.create, nullptr);
    Renderer3D* renderer = library.create();
    ASSERT_NE(renderer, nullptr);
    renderer->Begin();
    renderer->End();

    // Room for five characters and the terminator, so the nine-character log is cut right after
    // its first name.
    char cut[6];
    std::memset(cut, 'x', sizeof(cut));
    EXPECT_EQ(library.callLog(cut, sizeof(cut)), 9);  // "Begin End"
    EXPECT_STREQ(cut, "Begin");
    cut[0] = 'x';
    EXPECT_EQ(library.callLog(cut, 0), 9);
    EXPECT_EQ(cut[0], 'x') << "a size of 0 writes nothing";
    EXPECT_EQ(library.callLog(nullptr, 100), 9);
    library.destroy(renderer);
}
