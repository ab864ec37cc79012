#include "gfx/server/GfxObjCreator.h"

#include <cstring>
#include <strings.h>

#include "gfx/draw/Animator.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/draw/DrawLight.h"
#include "gfx/draw/DrawShape.h"
#include "gfx/server/Scene2D.h"
#include "gfx/server/Scene3D.h"
#include "gfx/server/GfxClip.h"

namespace {

struct ClassRow {
    const char* name;
    ObjBase* (*make)();
};

// In the order the names are tried.
const ClassRow kClasses[] = {
    {"DrawObj", []() -> ObjBase* { return new DrawObj; }},
    {"DrawShape", []() -> ObjBase* { return new DrawShape; }},
    {"DrawLight", []() -> ObjBase* { return new DrawLight; }},
    {"DrawAvatar", []() -> ObjBase* { return new DrawAvatar; }},
    {"AnimatorTransform", []() -> ObjBase* { return new AnimatorTransform; }},
    {"AnimatorBone", []() -> ObjBase* { return new AnimatorBone; }},
    {"AnimatorSubMesh", []() -> ObjBase* { return new AnimatorSubMesh; }},
    {"AnimatorPlace", []() -> ObjBase* { return new AnimatorPlace; }},
    // A scene made by name keeps kind 0: only the factory by extension gives one a row's kind.
    {"Scene3D", []() -> ObjBase* { return new Scene3D; }},
    {"Scene2D", []() -> ObjBase* { return new Scene2D; }},
    {"GfxClip", []() -> ObjBase* { return new GfxClip; }},
};

}  // namespace

ObjBase* GfxServer::GfxObjCreator::CreateObject(const char* className)
{
    if (!className)
        return nullptr;
    for (const ClassRow& row : kClasses)
        if (std::strcmp(row.name, className) == 0) {
            ObjBase* made = row.make();
            // A script's drawable loads its models where the server's come from.
            if (auto* drawable = dynamic_cast<DrawObj*>(made))
                drawable->SetResources(GfxServer::LiveResources());
            return made;
        }
    if (strcasecmp(className, "GfxServer") == 0)
        return GfxServer::Instance();
    return nullptr;
}
