// A stored drawable tree from a hostile form: the first byte picks the kind of the root, the rest
// is its form. Reading never runs past the bytes and a refused form leaves the root empty; a tree
// that was read renders at any time and writes back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/data/ArchiveMem.h"
#include "gfx/draw/DrawObj.h"
#include "outside/felbix3d/LoggedRenderer.h"
#include "testing/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::unique_ptr<DrawObj> root(DrawObj::CreateDrawObj(data[0] % 4));
    ArchiveMem in;
    in.Attach(data + 1, static_cast<unsigned>(size - 1));
    if (!root->Serialize(in)) {
        felbix_fuzz::Check(root->GetChildCount() == 0 && root->GetAnimatorCount() == 0);
        return 0;
    }
    LoggedRenderer renderer;
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.5f, 1e6f}) {
        RenderContext context;
        context.time = t;
        root->Render(&renderer, context);
    }
    root->Reset();
    ArchiveMem out;
    out.Open(nullptr, false, 0);
    felbix_fuzz::Check(root->Serialize(out));
    return 0;
}
