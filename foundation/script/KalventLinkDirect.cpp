/*
 * Gathers the linked Kalvent functions into one static table. The initialisers are positional, so
 * they must follow the member order of Kalvent::Api.
 */
#include "foundation/script/KalventLink.h"

namespace KalventLink {

const Kalvent::Api* Get()
{
    static const Kalvent::Api api = {
        SetProxyObj, CreateObj, DeleteObj, CallMethod, CreateKeyVal, DeleteKeyVal, SetInt,           GetInt,
        SetFloat,    GetFloat,  SetString, GetString,  SetLong,      GetLong,      GetMethodAddress, GetHandleTable,
    };
    return &api;
}

}  // namespace KalventLink
