// Kalvent's flat interface: the bridge through which compiled scripts reach the host's objects,
// and the integer-key records that scripts use as the argument and result frame of method calls.
//
// Scripts hold 32-bit values only, so records and host objects cross this interface as handles of
// the process-wide handle table (GetHandleTable); texts, buffers and out values are the caller's
// own memory.
//
// Under Wine this is Kalvent.dll (ordinal exports of Kalvent.spec, bound at run time by the script
// server); natively the same code is the static kalvent_core, linked directly.
#pragma once

#include "common/packet/CKeyVal.h"
#include "kalvent/HandleTable.h"

#include <cstdint>

#ifdef _WIN32
#define KALVENT_CALL __stdcall
#else
#define KALVENT_CALL
#endif

class ObjBase;

// Implemented by the host and installed with SetProxyObj; Kalvent never deletes it.
class CProxyObj {
public:
    virtual ObjBase* CreateObj(const char* className) = 0;
    virtual void CallMethod(const char* method, ObjBase* object, Packet::CKeyVal<int>* args) = 0;
    virtual void DeleteObj(uint32_t first, ObjBase* object) = 0;
    virtual void* GetMethodAddress(const char* name) = 0;
    virtual ~CProxyObj() = default;
};

extern "C" {
void KALVENT_CALL SetProxyObj(CProxyObj* proxy);
Kalvent::Handle KALVENT_CALL CreateObj(const char* className);
void KALVENT_CALL DeleteObj(uint32_t first, Kalvent::Handle object);
int32_t KALVENT_CALL CallMethod(const char* method, Kalvent::Handle object, Kalvent::Handle record);
Kalvent::Handle KALVENT_CALL CreateKeyVal();
void KALVENT_CALL DeleteKeyVal(Kalvent::Handle record);
bool KALVENT_CALL SetInt(Kalvent::Handle record, int32_t key, int32_t value);
bool KALVENT_CALL GetInt(Kalvent::Handle record, int32_t key, int32_t* out);
bool KALVENT_CALL SetFloat(Kalvent::Handle record, int32_t key, float value);
bool KALVENT_CALL GetFloat(Kalvent::Handle record, int32_t key, float* out);
bool KALVENT_CALL SetString(Kalvent::Handle record, int32_t key, const char* text);
bool KALVENT_CALL GetString(Kalvent::Handle record, int32_t key, char* buffer, int32_t size);
bool KALVENT_CALL SetLong(Kalvent::Handle record, int32_t key, int32_t value);
bool KALVENT_CALL GetLong(Kalvent::Handle record, int32_t key, int32_t* out);
void* KALVENT_CALL GetMethodAddress(const char* name);
// The table behind every handle above; the host's script runtime registers and resolves its own
// objects here so that scripts see one handle space.
Kalvent::HandleTable* KALVENT_CALL GetHandleTable();
}

namespace Kalvent {

// The exports as function pointers, for callers that bind the library at run time.
struct Api {
    void(KALVENT_CALL* SetProxyObj)(CProxyObj*);
    Handle(KALVENT_CALL* CreateObj)(const char*);
    void(KALVENT_CALL* DeleteObj)(uint32_t, Handle);
    int32_t(KALVENT_CALL* CallMethod)(const char*, Handle, Handle);
    Handle(KALVENT_CALL* CreateKeyVal)();
    void(KALVENT_CALL* DeleteKeyVal)(Handle);
    bool(KALVENT_CALL* SetInt)(Handle, int32_t, int32_t);
    bool(KALVENT_CALL* GetInt)(Handle, int32_t, int32_t*);
    bool(KALVENT_CALL* SetFloat)(Handle, int32_t, float);
    bool(KALVENT_CALL* GetFloat)(Handle, int32_t, float*);
    bool(KALVENT_CALL* SetString)(Handle, int32_t, const char*);
    bool(KALVENT_CALL* GetString)(Handle, int32_t, char*, int32_t);
    bool(KALVENT_CALL* SetLong)(Handle, int32_t, int32_t);
    bool(KALVENT_CALL* GetLong)(Handle, int32_t, int32_t*);
    void*(KALVENT_CALL* GetMethodAddress)(const char*);
    HandleTable*(KALVENT_CALL* GetHandleTable)();
};

// Export names in ordinal order: ordinal i + 1 is kExportNames[i].
constexpr const char* kExportNames[] = {
    "SetProxyObj", "CreateObj", "DeleteObj",        "CallMethod",     "CreateKeyVal", "DeleteKeyVal",
    "SetInt",      "GetInt",    "SetFloat",         "GetFloat",       "SetString",    "GetString",
    "SetLong",     "GetLong",   "GetMethodAddress", "GetHandleTable",
};
constexpr int kExportCount = sizeof(kExportNames) / sizeof(kExportNames[0]);

}  // namespace Kalvent
