#include "gfx/server/GfxObjCreator.h"

#include <cstring>
#include <strings.h>

#include "gfx/scene/Scene2D.h"
#include "gfx/server/GfxClip.h"

namespace {

struct ClassRow {
    const char* name;
    ObjBase* (*make)();
};

// In the order the names are tried; the drawables, animators and scenes join as they are built.
const ClassRow kClasses[] = {
    // A scene made by name keeps kind 0: only the factory by extension gives one a row's kind.
    {"Scene2D", []() -> ObjBase* { return new Scene2D; }},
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
