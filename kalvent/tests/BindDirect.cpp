/*
 * Fills the tests' table with the directly linked exports; the initializers must follow Api's
 * field order.
 */
#include "kalvent/tests/KalventApi.h"

const Kalvent::Api& TheApi()
{
    static const Kalvent::Api api = {
        SetProxyObj, CreateObj, DeleteObj, CallMethod, CreateKeyVal, DeleteKeyVal, SetInt,           GetInt,
        SetFloat,    GetFloat,  SetString, GetString,  SetLong,      GetLong,      GetMethodAddress, GetHandleTable,
    };
    return api;
}
