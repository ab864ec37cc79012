// The server through which compiled scripts reach the host. It installs its proxy in Kalvent, so
// that a script's object creation, method calls, deletions and native lookups arrive here; keeps
// the ordered object creators that servers register (each makes objects by class name and knows
// natives by name); holds the numbered system values; and runs functions of compiled scripts.
#pragma once

#include "foundation/core/ObjPtrList.h"
#include "foundation/script/ScriptNative.h"
#include "foundation/script/ScriptSlot.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/core/ServerBase.h"
#include "kalvent/Kalvent.h"

#include <map>
#include <memory>
#include <string>

class CRunner;
class ScriptVal;

class ScriptServer : public ServerBase {
public:
    // Makes objects by class name and knows native functions by name.
    class ScriptObjCreator : public ObjBase {
    public:
        ScriptObjCreator() = default;
        ~ScriptObjCreator() override = default;

        virtual ObjBase* CreateObject(const char* className) = 0;
        // The native registered under exactly this name, or null.
        virtual const ScriptNative* GetMethodAddress(const char* name);

        // A name already present keeps its first function.
        void AddFunction(ScriptNative native);

    private:
        std::map<std::string, ScriptNative> natives_;
    };

    // The script server's own creator: the script-value natives, "ScriptVal" objects and the
    // server itself.
    class ScriptCreator : public ScriptObjCreator {
    public:
        explicit ScriptCreator(ScriptServer* server);
        ObjBase* CreateObject(const char* className) override;

    private:
        ScriptServer* server_;
    };

    // kalvent: the exports to install the proxy with (null: KalventLink's).
    explicit ScriptServer(const Kalvent::Api* kalvent = nullptr);
    ~ScriptServer() override;
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    static ScriptServer* Instance();

    bool Init() override;
    bool Shutdown() override;

    ScriptValInt& GetSysValues() { return sysValues_; }

    // Takes one reference to the creator and appends it.
    void AddCreator(ScriptObjCreator* creator);
    ObjBase* CreateObj(const char* className);
    const ScriptNative* GetMethodAddress(const char* name);
    void CallMethod(const char* method, ObjBase* object, Packet::CKeyVal<int>* args);
    // Deletes the object whatever its reference count.
    void DeleteObj(ObjBase* object);

    // Runs the function "main" of the script.
    bool RunMain(CRunner* runner);
    // Calls the named function with one argument, a reference to the value (a handle of the
    // script handle table); false when the function does not exist or does not take exactly one
    // such argument.
    bool CallScript(CRunner* runner, const char* functionName, ScriptVal* value);

    // The description of the reference that CallScript passes: kind 'L', type 'K', extra word 1.
    static ScriptSlot ValueArgument(uint32_t handle);

private:
    class Proxy;

    const Kalvent::Api* kalvent_;
    ScriptValInt sysValues_;
    std::unique_ptr<Proxy> proxy_;
    ObjPtrList creators_;
};
