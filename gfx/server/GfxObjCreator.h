// Graphics objects that compiled scripts create by class name. Registered with the script server
// when the graphics server starts; it registers no native function.
#pragma once

#include "foundation/script/ScriptServer.h"
#include "gfx/server/GfxServer.h"

class GfxServer::GfxObjCreator : public ScriptServer::ScriptObjCreator {
public:
    // A new object of the class of exactly that name (case counts), the graphics server itself for
    // "GfxServer" in any case; null for any other name.
    ObjBase* CreateObject(const char* className) override;
};
