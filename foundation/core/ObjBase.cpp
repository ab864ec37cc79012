/*
 * Counts references for objects driven by method name and reports each destruction to one
 * installed hook.
 */
#include "foundation/core/ObjBase.h"

#include "foundation/core/ScriptCmd.h"

#include <cstring>

namespace {

ObjBase::ForgetHook g_forget = nullptr;

}  // namespace

ObjBase::~ObjBase()
{
    // By now the derived parts are gone, so the hook may use the address only as a key.
    if (g_forget)
        g_forget(static_cast<const void*>(this));
}

void ObjBase::SetForgetHook(ForgetHook hook)
{
    g_forget = hook;
}

void ObjBase::Hook(const char*, void*) {}

void ObjBase::Release()
{
    if (--refCount_ == 0)
        delete this;
}

bool ObjBase::Invoke(const char* method, ScriptCmd* cmd)
{
    if (!method)
        return true;
    if (std::strcmp(method, "AddRef") == 0) {
        AddRef();
    } else if (std::strcmp(method, "Release") == 0) {
        // May delete this object, so nothing after it in this call may touch a member.
        Release();
    } else if (std::strcmp(method, "GetRefCount") == 0) {
        if (cmd)
            cmd->PushInt(refCount_);
    }
    return true;
}
