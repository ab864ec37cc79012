// Compiled scripts for the tests: assembled from a readable description and loaded into a
// machine, with their slots reachable by name.
#pragma once

#include "foundation/script/CRunner.h"
#include "foundation/script/CRunnerImpl.h"
#include "foundation/script/ScriptEnvironment.h"
#include "foundation/script/ScriptServer.h"
#include "foundation/script/ScriptVal.h"
#include "testing/scriptasm/ScriptAsm.h"

#include <memory>
#include <string>
#include <vector>

// A private handle table and no libraries: the machine on its own.
inline ScriptEnvironment LocalScriptEnv()
{
    static Kalvent::HandleTable table;
    return {&table, nullptr};
}

class TestScript {
public:
    explicit TestScript(const std::string& source, const ScriptEnvironment& env = LocalScriptEnv())
        : image(ScriptAsm::Assemble(source)),
          runner(std::make_unique<CRunner>(image.bytes.data(), unsigned(image.bytes.size()), env))
    {
    }

    CRunnerImpl& Impl() { return runner->Impl(); }
    ScriptSlot& operator[](const std::string& name) { return Impl().Slot(size_t(image.slots.at(name))); }
    bool Run(const char* name = "main") { return runner->Run(name); }

    ScriptAsm::Image image;
    std::unique_ptr<CRunner> runner;
};

// A slot's value read as its letters say: integers after the unsigned flag, reals as stored,
// references and arrays as their 32-bit address.
inline double SlotNumber(const ScriptSlot& s)
{
    if (!s.IsScalar())
        return s.Raw32();
    switch (s.type) {
    case 'E': return s.isUnsigned ? double(s.Get<uint8_t>()) : double(s.Get<int8_t>());
    case 'F': return s.isUnsigned ? double(s.Get<uint16_t>()) : double(s.Get<int16_t>());
    case 'G':
    case 'H': return s.isUnsigned ? double(s.Get<uint32_t>()) : double(s.Get<int32_t>());
    case 'I': return s.Get<float>();
    case 'J': return s.Get<double>();
    default: return 0;
    }
}

// Stand-ins for the behaviour server's natives that the sample start-up script imports, so it
// loads and runs here: "ActionModel" objects that keep their script name, and a "BehaviorServer"
// that records the models handed to it. The creator owns every model it made.
class SampleHostCreator : public ScriptServer::ScriptObjCreator {
public:
    class Model : public ObjBase {
    public:
        void SetScript(const char* name) { script = name; }
        bool RunLogic(const char*) { return false; }
        ScriptVal* GetTalkScriptVal() { return nullptr; }
        std::string script;
    };
    // The pet's board, which holds no event here.
    class Board : public ObjBase {
    public:
        int CanWeGenBeh() { return 0; }
        ScriptVal* GetEvt() { return nullptr; }
    };
    class Host : public ObjBase {
    public:
        void AddActionModel(Model* model) { added.push_back(model); }
        ScriptVal* GetCtxVar() { return &context; }
        Board* GetDashboard() { return &board; }
        std::vector<Model*> added;
        ScriptVal context;
        Board board;
    };

    SampleHostCreator()
    {
        AddFunction(ScriptNative::Method<&Model::SetScript>("ActionModel_SetScript"));
        AddFunction(ScriptNative::Method<&Model::RunLogic>("ActionModel_RunLogic"));
        AddFunction(ScriptNative::Method<&Model::GetTalkScriptVal>("ActionModel_GetTalkScriptVal"));
        AddFunction(ScriptNative::Method<&Host::AddActionModel>("BehaviorServer_AddActionModel"));
        AddFunction(ScriptNative::Method<&Host::GetCtxVar>("BehSvr_GetCtxVar"));
        AddFunction(ScriptNative::Method<&Host::GetDashboard>("BehSvr_GetDashboard"));
        AddFunction(ScriptNative::Method<&Board::CanWeGenBeh>("Dash_CanWeGenBeh"));
        AddFunction(ScriptNative::Method<&Board::GetEvt>("Dash_GetEvt"));
    }
    ObjBase* CreateObject(const char* className) override
    {
        if (std::string(className) == "BehaviorServer")
            return &host;
        if (std::string(className) != "ActionModel")
            return nullptr;
        models.push_back(std::make_unique<Model>());
        return models.back().get();
    }

    Host host;
    std::vector<std::unique_ptr<Model>> models;
};
