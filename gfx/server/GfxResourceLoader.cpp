/*
 * Picks the model class for a resource name by looking its extension up in a small table.
 */
#include "gfx/server/GfxResourceLoader.h"

#include <array>

#include "foundation/sys/SysPath.h"
#include "gfx/server/Model2D.h"
#include "gfx/models/ModelCal.h"
#include "gfx/models/ModelImg.h"
#include "gfx/models/ModelN2.h"

namespace {

// The lambdas capture nothing, so they convert to plain function pointers and the table needs no
// state.
struct ModelRow {
    const char* extension;
    Resource* (*make)();
};

// Extensions and the model kinds that load them.
const std::array<ModelRow, 4> kModels{{
    {".cfg", []() -> Resource* { return new ModelCal; }},
    {".smf", []() -> Resource* { return new ModelN2; }},
    {".png", []() -> Resource* { return new ModelImg; }},
    {".swf", []() -> Resource* { return new Model2D; }},
}};

}  // namespace

Resource* GfxServer::GfxResourceLoader::Create(const std::string& name)
{
    const std::string extension = GetExtFromPath(name);
    if (extension.empty())
        return nullptr;
    // The comparison is exact and includes the dot, so a new row must be written like ".png". The
    // caller receives the new model.
    for (const ModelRow& row : kModels)
        if (extension == row.extension)
            return row.make();
    return nullptr;
}
