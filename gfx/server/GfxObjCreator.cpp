#include "gfx/server/GfxObjCreator.h"

#include <cstring>
#include <strings.h>

#include "gfx/server/GfxClip.h"

namespace {

struct ClassRow {
    const char* name;
    ObjBase* (*make)();
};

// In the order the names are tried; the drawables, animators and scenes join as they are built.
const ClassRow kClasses[] = {
    {"GfxClip", []() -> ObjBase* { return new GfxClip; }},
};

}  // namespace

ObjBase* GfxServer::GfxObjCreator::CreateObject(const char* className)
{
    if (!className)
        return nullptr;
    for (const ClassRow& row : kClasses)
        if (std::strcmp(row.name, className) == 0)
            return row.make();
    if (strcasecmp(className, "GfxServer") == 0)
        return GfxServer::Instance();
    return nullptr;
}
