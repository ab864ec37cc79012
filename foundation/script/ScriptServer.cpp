/*
 * Connects compiled scripts to the host through Kalvent. Init installs a proxy that forwards
 * Kalvent's requests here, publishes the handle table in ScriptEnvironment and starts the creator
 * list with the built-in creator. Object creation and native lookup walk that list in order until
 * one creator answers, so an earlier creator wins over a later one. CallScript goes the other way,
 * wrapping a value in a handle and passing it to a script function.
 */
#include "foundation/script/ScriptServer.h"

#include "common/packet/ic_char_traits.h"
#include "foundation/script/CRunner.h"
#include "foundation/script/KalventLink.h"
#include "foundation/core/ScriptCmd.h"
#include "foundation/script/ScriptEnvironment.h"
#include "foundation/script/ScriptLog.h"
#include "foundation/script/ScriptVal.h"

#include <cstring>

namespace {

ScriptServer* g_instance = nullptr;
// Set by Init and kept through Shutdown, because ForgetObject still needs the table for objects
// that outlive the server.
Kalvent::HandleTable* g_handles = nullptr;

// Destroyed objects leave no handle behind for a script to follow.
void ForgetObject(const void* object)
{
    if (g_handles)
        g_handles->Forget(object);
}

}  // namespace

// Holds a plain back pointer, since the server owns the proxy; Shutdown and the destructor
// withdraw it from Kalvent before it is destroyed.
class ScriptServer::Proxy : public CProxyObj {
public:
    explicit Proxy(ScriptServer* server) : server_(server) {}
    ObjBase* CreateObj(const char* className) override { return server_->CreateObj(className); }
    void CallMethod(const char* method, ObjBase* object, Packet::CKeyVal<int>* args) override
    {
        server_->CallMethod(method, object, args);
    }
    void DeleteObj(uint32_t, ObjBase* object) override { server_->DeleteObj(object); }
    // The address handed out is the native's typed entry point, which the script machine calls.
    void* GetMethodAddress(const char* name) override
    {
        return const_cast<ScriptNative*>(server_->GetMethodAddress(name));
    }

private:
    ScriptServer* server_;
};

const ScriptNative* ScriptServer::ScriptObjCreator::GetMethodAddress(const char* name)
{
    if (!name)
        return nullptr;
    auto it = natives_.find(name);
    // Map nodes do not move, so the pointer stays valid while more functions are added, until the
    // creator is destroyed.
    return it == natives_.end() ? nullptr : &it->second;
}

void ScriptServer::ScriptObjCreator::AddFunction(ScriptNative native)
{
    // The key is copied first, so it does not depend on a record that is being moved from.
    std::string name = native.name;
    natives_.emplace(std::move(name), std::move(native));
}

ScriptServer::ScriptCreator::ScriptCreator(ScriptServer* server) : server_(server)
{
    AddFunction(ScriptNative::Method<&ScriptVal::GetInt>("ScriptVal_GetInt"));
    AddFunction(ScriptNative::Method<&ScriptVal::SetInt>("ScriptVal_SetInt"));
    AddFunction(ScriptNative::Method<&ScriptVal::GetFloat>("ScriptVal_GetFloat"));
    AddFunction(ScriptNative::Method<&ScriptVal::SetFloat>("ScriptVal_SetFloat"));
    AddFunction(ScriptNative::Method<&ScriptVal::GetString>("ScriptVal_GetString"));
    AddFunction(ScriptNative::Method<&ScriptVal::SetString>("ScriptVal_SetString"));
}

// "ScriptVal" gives a new object on each call and must match exactly, while "ScriptServer" matches
// without regard to case and gives the one shared server.
ObjBase* ScriptServer::ScriptCreator::CreateObject(const char* className)
{
    if (!className)
        return nullptr;
    if (std::strcmp(className, "ScriptVal") == 0)
        return new ScriptVal;
    if (ic_string(className) == "ScriptServer")
        return server_;
    return nullptr;
}

ScriptServer::ScriptServer(const Kalvent::Api* kalvent) : kalvent_(kalvent)
{
    g_instance = this;
}

ScriptServer::~ScriptServer()
{
    // After Shutdown proxy_ is null, so a server already shut down does not remove a proxy that
    // another one has installed since.
    if (proxy_ && kalvent_)
        kalvent_->SetProxyObj(nullptr);
    // A server constructed later has taken over g_instance and must stay registered.
    if (g_instance == this)
        g_instance = nullptr;
}

ScriptServer* ScriptServer::Instance()
{
    return g_instance;
}

bool ScriptServer::Init()
{
    // Starts from an empty list, so a second Init does not add the built-in creator twice; other
    // creators must therefore be added after Init.
    creators_.Clear();
    if (!kalvent_)
        kalvent_ = KalventLink::Get();
    if (!kalvent_) {
        ScriptLogError("script server: Kalvent is not available");
        return false;
    }
    proxy_ = std::make_unique<Proxy>(this);
    kalvent_->SetProxyObj(proxy_.get());
    // Scripts, Kalvent and the host share Kalvent's one handle table.
    g_handles = kalvent_->GetHandleTable();
    ObjBase::SetForgetHook(ForgetObject);
    ScriptEnvironment::SetCurrent({g_handles, kalvent_});
    auto* own = new ScriptCreator(this);
    // Takes the list's reference by hand, as AddCreator does for creators from outside.
    own->AddRef();
    creators_.Add(own);
    return proxy_ != nullptr;
}

bool ScriptServer::Shutdown()
{
    creators_.Clear();
    // Kalvent must let go of the proxy before the reset below destroys it. kalvent_ itself is
    // kept, so Init can run again.
    if (kalvent_)
        kalvent_->SetProxyObj(nullptr);
    proxy_.reset();
    // Machines made from now on bind nothing; the forget hook stays, since objects that scripts
    // made may outlive this server.
    ScriptEnvironment::SetCurrent({g_handles, nullptr});
    return true;
}

void ScriptServer::AddCreator(ScriptObjCreator* creator)
{
    if (!creator)
        return;
    creator->AddRef();
    creators_.Add(creator);
}

ObjBase* ScriptServer::CreateObj(const char* className)
{
    for (ObjBase* o : creators_) {
        // The cast holds because Init and AddCreator put nothing but ScriptObjCreator objects in
        // the list. A null class name is passed on, so creators must cope with it.
        if (ObjBase* made = static_cast<ScriptObjCreator*>(o)->CreateObject(className))
            return made;
    }
    return nullptr;
}

const ScriptNative* ScriptServer::GetMethodAddress(const char* name)
{
    for (ObjBase* o : creators_) {
        if (const ScriptNative* n = static_cast<ScriptObjCreator*>(o)->GetMethodAddress(name))
            return n;
    }
    return nullptr;
}

void ScriptServer::CallMethod(const char* method, ObjBase* object, Packet::CKeyVal<int>* args)
{
    if (!object)
        return;
    // As with DeleteObj: the server is shared, and its owner deletes it; a script's AddRef and
    // Release pairs would otherwise count it down to a delete under its owner.
    if (object == this && method && (std::strcmp(method, "AddRef") == 0 || std::strcmp(method, "Release") == 0))
        return;
    ScriptCmd cmd(args);
    object->Invoke(method, &cmd);
}

void ScriptServer::DeleteObj(ObjBase* object)
{
    if (object == this)
        return;  // the server is shared, not the script's to delete
    delete object;
}

bool ScriptServer::RunMain(CRunner* runner)
{
    return runner && runner->Run("main");
}

// Builds the argument that a parameter must equal under SameDescription; isUnsigned and dims count
// too and keep their defaults, 0 and empty. The handle fills the first four value bytes, the rest
// stay zero.
ScriptSlot ScriptServer::ValueArgument(uint32_t handle)
{
    ScriptSlot arg;
    arg.kind = ScriptLetter::kReference;
    arg.type = ScriptLetter::kNone;
    arg.extraLetter = ScriptLetter::kNone;
    arg.extraWord = 1;
    arg.Put(handle);
    return arg;
}

bool ScriptServer::CallScript(CRunner* runner, const char* functionName, ScriptVal* value)
{
    if (!runner || !functionName)
        return false;
    // ScriptVal has two bases, so the cast selects its ObjBase address, the form in which
    // CreateObj also returns objects. The handle table comes from the environment that Init sets.
    uint32_t handle = ScriptEnvironment::Current().handles->Share(static_cast<ObjBase*>(value), Kalvent::kKindObject);
    return runner->Call({ValueArgument(handle)}, functionName);
}
