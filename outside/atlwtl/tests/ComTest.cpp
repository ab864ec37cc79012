// COM helpers: interface pointers, strings and the module of an in-process server.
#include <windows.h>
#include <ole2.h>

#include "outside/atlwtl/CComBSTR.h"
#include "outside/atlwtl/CComModule.h"
#include "outside/atlwtl/CComPtr.h"
#include "testing/gtest.h"

namespace {

// An object with a visible reference count.
class CCounted : public IPersist {
public:
    // Starts at 1 for the reference the test itself holds. A count of 1 at the end of a test means
    // that every wrapper gave back exactly what it took.
    LONG m_refs = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPersist)) {
            *ppv = static_cast<IPersist*>(this);
            // The pointer handed out carries its own reference, so a successful query raises
            // m_refs by one.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_refs); }
    // Reaching zero deletes nothing, because the tests keep these objects on the stack and read
    // m_refs after the wrappers are gone.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_refs); }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) override
    {
        *pClassID = CLSID_NULL;
        return S_OK;
    }
};

TEST(ComPtr, HoldsExactlyOneReferenceEach)
{
    CCounted object;
    {
        ATL::CComPtr<IPersist> a(&object);
        EXPECT_EQ(object.m_refs, 2);
        ATL::CComPtr<IPersist> b = a;
        EXPECT_EQ(object.m_refs, 3);
        // The move hands b's reference to c, so the count stays at 3 and b is left empty. A copy
        // would have made it 4.
        ATL::CComPtr<IPersist> c = std::move(b);
        EXPECT_EQ(object.m_refs, 3);
        EXPECT_TRUE(!b);
        c = a;  // same object: no change
        EXPECT_EQ(object.m_refs, 3);
        // Detach gives up the pointer without releasing it and Attach takes it over without adding
        // a reference, so the count stays at 3 across both.
        IPersist* raw = c.Detach();
        EXPECT_EQ(object.m_refs, 3);
        b.Attach(raw);
        // CopyTo adds a reference for the receiver, here the fourth. The raw pointer has to be
        // released by hand, or the last check would find 2 instead of 1.
        IPersist* copy = nullptr;
        ASSERT_EQ(b.CopyTo(&copy), S_OK);
        EXPECT_EQ(object.m_refs, 4);
        copy->Release();
        EXPECT_TRUE(a.IsEqualObject(b));
    }
    EXPECT_EQ(object.m_refs, 1);
}

TEST(ComPtr, QiPointerAsksForItsInterface)
{
    CCounted object;
    IUnknown* unknown = static_cast<IPersist*>(&object);
    {
        // The reference added by the query is the one the pointer keeps: 1 becomes 2.
        ATL::CComQIPtr<IPersist> persist(unknown);
        ASSERT_TRUE(persist != nullptr);
        EXPECT_EQ(object.m_refs, 2);
        CLSID clsid;
        EXPECT_EQ(persist->GetClassID(&clsid), S_OK);

        // CCounted refuses IStream with E_NOINTERFACE and a null pointer, so the wrapper stays
        // empty and the count stays at 2. Assignment has to give the same answer as construction.
        ATL::CComQIPtr<IStream> stream(unknown);
        EXPECT_TRUE(!stream) << "not offered";
        stream = unknown;
        EXPECT_TRUE(!stream);
        EXPECT_EQ(object.m_refs, 2);

        ATL::CComPtr<IPersist> viaTemplate;
        ASSERT_EQ(persist.QueryInterface(&viaTemplate), S_OK);
        EXPECT_EQ(object.m_refs, 3);
    }
    EXPECT_EQ(object.m_refs, 1);
}

TEST(ComBSTR, ConvertsAppendsAndCopies)
{
    // Four bytes, two for each character, become two UTF-16 units, and Length counts the units.
    ATL::CComBSTR narrow("\xb3\xe8\xce\xef");  // "宠物" in GBK
    ASSERT_EQ(narrow.Length(), 2u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(narrow.m_str)), u"宠物");

    ATL::CComBSTR text(L"ab");
    text.Append(L"cd");
    text += L"e";
    EXPECT_EQ(text.Length(), 5u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text.m_str)), u"abcde");

    ATL::CComBSTR copy = text;
    // The copy owns a separate buffer, which is why emptying text leaves the copy's five
    // characters alone.
    EXPECT_NE(copy.m_str, text.m_str);
    text.Empty();
    EXPECT_EQ(copy.Length(), 5u);
    EXPECT_EQ(text.Length(), 0u);

    // Detach passes ownership of the string to the caller, who must free it.
    BSTR taken = copy.Detach();
    EXPECT_TRUE(!copy);
    ::SysFreeString(taken);
}

// Must stay equal to the GUID spelled out in the registry path of TypeLibRegistered, since the
// test registers by one and looks up the other.
const GUID kTestLibId = {0x3c1f7b52, 0x9e0a, 0x4d6b, {0x8f, 0x21, 0x5a, 0x7c, 0x2e, 0x9d, 0x4b, 0x10}};

bool TypeLibRegistered()
{
    HKEY key = NULL;
    const LONG status =
        ::RegOpenKeyExA(HKEY_CLASSES_ROOT, "TypeLib\\{3C1F7B52-9E0A-4D6B-8F21-5A7C2E9D4B10}\\1.0", 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS)
        ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

TEST(ComModule, ServesTheFourEntryPoints)
{
    ATL::CComModule module;
    ASSERT_EQ(module.Init(NULL, ::GetModuleHandle(NULL), &kTestLibId), S_OK);

    // DllCanUnloadNow: the lock count.
    EXPECT_EQ(module.GetLockCount(), 0);
    EXPECT_EQ(module.Lock(), 1);
    EXPECT_EQ(module.Lock(), 2);
    EXPECT_EQ(module.Unlock(), 1);
    EXPECT_EQ(module.Unlock(), 0);

    // DllGetClassObject: no class.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(module.GetClassObject(IID_IPersist, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    // The pointer starts out as a non-null value, so this shows that the failing call clears it.
    EXPECT_EQ(object, nullptr);

    // DllRegisterServer / DllUnregisterServer: the module's own type library.
    ASSERT_EQ(::CoInitialize(NULL), S_OK);
    // Registration changes the registry. The checks up to UnregisterServer are EXPECTs, so that a
    // failure among them does not skip the removal.
    EXPECT_EQ(module.RegisterServer(TRUE), S_OK);
    EXPECT_TRUE(TypeLibRegistered());
    ITypeLib* loaded = nullptr;
    EXPECT_EQ(::LoadRegTypeLib(kTestLibId, 1, 0, 0, &loaded), S_OK);
    if (loaded != nullptr)
        loaded->Release();
    EXPECT_EQ(module.UnregisterServer(TRUE), S_OK);
    EXPECT_FALSE(TypeLibRegistered());
    ::CoUninitialize();
    module.Term();
}

}  // namespace
