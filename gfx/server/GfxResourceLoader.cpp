#include "gfx/server/GfxResourceLoader.h"

#include <array>

#include "foundation/sys/SysPath.h"
#include "gfx/scene/Model2D.h"

namespace {

struct ModelRow {
    const char* extension;
    Resource* (*make)();
};

// Extensions and the model kinds that load them; the kinds join as they are built (".cfg"
// skeletal models, ".smf" static meshes and ".png" pictures are still to come).
const std::array<ModelRow, 1> kModels{{
    {".swf", []() -> Resource* { return new Model2D; }},
}};

}  // namespace

Resource* GfxServer::GfxResourceLoader::Create(const std::string& name)
{
    const std::string extension = GetExtFromPath(name);
    if (extension.empty())
        return nullptr;
    for (const ModelRow& row : kModels)
        if (extension == row.extension)
            return row.make();
    return nullptr;
}
