#include "kalvent/Kalvent.h"

#include <cstring>
#include <string>

namespace {

using Kalvent::Handle;
using Record = Packet::CKeyVal<int>;

CProxyObj* g_proxy = nullptr;

Kalvent::HandleTable& Table()
{
    static Kalvent::HandleTable table;
    return table;
}

Record* RecordOf(Handle h)
{
    return static_cast<Record*>(Table().Resolve(h, Kalvent::kKindRecord));
}

// Runs use on the record behind the handle; false when the handle names no record.
template <class Use>
bool WithRecord(Handle h, Use use)
{
    Record* r = RecordOf(h);
    if (!r)
        return false;
    use(*r);
    return true;
}

ObjBase* ObjectOf(Handle h)
{
    return static_cast<ObjBase*>(Table().Resolve(h, Kalvent::kKindObject));
}

}  // namespace

extern "C" {

void KALVENT_CALL SetProxyObj(CProxyObj* proxy)
{
    g_proxy = proxy;
}

Handle KALVENT_CALL CreateObj(const char* className)
{
    if (!g_proxy || !className)
        return 0;
    // A shared object keeps the handle it was first given.
    return Table().Share(g_proxy->CreateObj(className), Kalvent::kKindObject);
}

void KALVENT_CALL DeleteObj(uint32_t first, Handle object)
{
    if (!g_proxy)
        return;
    auto* obj = static_cast<ObjBase*>(Table().Remove(object, Kalvent::kKindObject));
    if (obj)
        g_proxy->DeleteObj(first, obj);
}

int32_t KALVENT_CALL CallMethod(const char* method, Handle object, Handle record)
{
    if (!g_proxy)
        return 0;
    // Unknown handles reach the host as null, which it ignores; the call still counts as made.
    if (method)
        g_proxy->CallMethod(method, ObjectOf(object), RecordOf(record));
    return 1;
}

Handle KALVENT_CALL CreateKeyVal()
{
    return Table().Add(new Record, Kalvent::kKindRecord);
}

void KALVENT_CALL DeleteKeyVal(Handle record)
{
    delete static_cast<Record*>(Table().Remove(record, Kalvent::kKindRecord));
}

bool KALVENT_CALL SetInt(Handle record, int32_t key, int32_t value)
{
    return WithRecord(record, [&](Record& r) { r.SetInt(key, value); });
}

bool KALVENT_CALL GetInt(Handle record, int32_t key, int32_t* out)
{
    return out && WithRecord(record, [&](Record& r) { r.GetInt(key, *out); });
}

bool KALVENT_CALL SetFloat(Handle record, int32_t key, float value)
{
    return WithRecord(record, [&](Record& r) { r.SetFloat(key, value); });
}

bool KALVENT_CALL GetFloat(Handle record, int32_t key, float* out)
{
    return out && WithRecord(record, [&](Record& r) { r.GetFloat(key, *out); });
}

bool KALVENT_CALL SetString(Handle record, int32_t key, const char* text)
{
    if (!text)
        return false;
    try {
        return WithRecord(record, [&](Record& r) { r.SetString(key, text); });
    } catch (const char*) {
        return false;  // too long for a record text; the entry is unchanged
    }
}

bool KALVENT_CALL GetString(Handle record, int32_t key, char* buffer, int32_t size)
{
    Record* r = RecordOf(record);
    if (!r || !buffer)
        return false;
    std::string text;
    r->GetString(key, text);
    // Only a text shorter than size - 1 is copied: callers rely on one byte to spare.
    if (static_cast<int64_t>(text.size()) < static_cast<int64_t>(size) - 1) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return true;
    }
    return false;
}

bool KALVENT_CALL SetLong(Handle record, int32_t key, int32_t value)
{
    return WithRecord(record, [&](Record& r) { r.SetLong(key, value); });
}

bool KALVENT_CALL GetLong(Handle record, int32_t key, int32_t* out)
{
    return out && WithRecord(record, [&](Record& r) { r.GetLong(key, *out); });
}

void* KALVENT_CALL GetMethodAddress(const char* name)
{
    if (!g_proxy || !name)
        return nullptr;
    return g_proxy->GetMethodAddress(name);
}

Kalvent::HandleTable* KALVENT_CALL GetHandleTable()
{
    return &Table();
}

}  // extern "C"
