// Root of the program's long-lived objects. Scripts reach an object only through Invoke by method
// name, so the reference count is driven that way too ("AddRef", "Release", "GetRefCount");
// program code uses the same counting through AddRef and Release.
#pragma once

#include <cstdint>

class ScriptCmd;

class ObjBase {
public:
    ObjBase() = default;
    // A copy is a new object: it starts uncounted.
    ObjBase(const ObjBase&) : refCount_(0) {}
    ObjBase& operator=(const ObjBase&) { return *this; }
    virtual ~ObjBase();

    // Extension point taking a name and an argument; does nothing here.
    virtual void Hook(const char* name, void* arg);
    // "AddRef", "Release" (deletes the object when the count drops to 0) and "GetRefCount" (pushes
    // the count into cmd); every other name does nothing. Always true.
    virtual bool Invoke(const char* method, ScriptCmd* cmd);

    void AddRef() { ++refCount_; }
    // Drops one reference; the release that brings the count to 0 deletes the object. Any other
    // result, also a negative one, deletes nothing.
    void Release();
    int32_t GetRefCount() const { return refCount_; }

    // Objects that scripts can see may have a handle in the script handle table; a destroyed object
    // must not leave one behind. The host installs a function that forgets every handle of an
    // object; it is called from every destructor with the object's ObjBase address (the address
    // under which handles are registered). Without one (tools, tests) nothing is called.
    using ForgetHook = void (*)(const void* object);
    static void SetForgetHook(ForgetHook hook);

private:
    int32_t refCount_ = 0;
};
