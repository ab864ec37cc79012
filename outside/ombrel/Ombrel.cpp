// Our animated-image component: an in-process OLE object that a RichEdit embeds. Its picture is one
// of the animation player's frame sequences or a picture (an animated GIF with all its frames), read
// through the player's checked loader; Prepare moves the frame on by the time gone, the object
// paints its current frame itself when the RichEdit asks (IViewObject2::Draw, at the exact
// bounds), and hands its source back for the chat HTML.
#include <algorithm>
#include <atomic>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "outside/pelto/FrameSequence.h"

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

// Defines the identifiers of the header below; it goes after every other header.
#include <initguid.h>

#include "outside/ombrel/OmbrelWidget.h"

namespace {

// Set when the process loads the module; DllRegisterServer needs it to find the module's own path.
HMODULE g_module = nullptr;
// Counts the living COmbrel objects and the LockServer locks together. DllCanUnloadNow allows
// unloading only at zero, since code still in use would otherwise vanish.
std::atomic<long> g_locks{0};

// 4 << 20 is 4,194,304 bytes; a file of exactly that size is still read.
const int kMaxPictureBytes = 4 << 20;

// Fails for a file that is missing, empty, over the limit or read short. The contents of bytes
// count only when it returns true.
bool ReadWholeFile(const WCHAR* path, std::string& bytes)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // These bounds come before the resize: they keep a huge file from being allocated, make the
    // casts to size_t and DWORD lossless, and ensure that &bytes[0] has a byte to point at.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxPictureBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    }
    CloseHandle(file);
    return ok;
}

// One object behind four interfaces with a single reference count. Until Init has loaded a
// picture, Prepare, Draw and GetExtent answer E_FAIL. After that the host calls Prepare to choose
// the frame, and Draw paints whichever frame is current without moving it on.
class COmbrel final : public IOleObject, public IViewObject2, public IPersistStorage, public OmbrelWidget {
public:
    COmbrel() { ++g_locks; }
    ~COmbrel()
    {
        if (site_)
            site_->Release();
        --g_locks;
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // Each cast yields the address of that base's own method table, so the casts can't be
        // swapped. IUnknown is always answered through IOleObject, because COM compares that
        // pointer to tell whether two interfaces belong to the same object.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleObject)) {
            *out = static_cast<IOleObject*>(this);
        } else if (IsEqualIID(iid, IID_IViewObject) || IsEqualIID(iid, IID_IViewObject2)) {
            *out = static_cast<IViewObject2*>(this);
        } else if (IsEqualIID(iid, IID_IPersistStorage) || IsEqualIID(iid, IID_IPersist)) {
            *out = static_cast<IPersistStorage*>(this);
        } else if (IsEqualIID(iid, IID_OmbrelWidget)) {
            *out = static_cast<OmbrelWidget*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is copied first, since refs_ no longer exists once the object has deleted
        // itself.
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    // OmbrelWidget
    STDMETHODIMP Init(HWND host, BSTR imageFolder, BSTR imagePath) override
    {
        if (!imagePath)
            return E_INVALIDARG;
        host_ = host;
        std::string bytes;
        if (!ReadWholeFile(imagePath, bytes) || !FrameSequence::Load(bytes, picture_) || picture_.empty())
            return E_FAIL;
        frame_ = 0;
        shownAt_ = GetTickCount();
        std::u16string path(reinterpret_cast<const char16_t*>(imagePath));
        std::u16string folder(imageFolder ? reinterpret_cast<const char16_t*>(imageFolder) : u"");
        // Keeps only the part below the image folder: with folder "C:\pics\" the path
        // "C:\pics\a.gif" becomes "a.gif". The comparison is case-sensitive, and without a
        // trailing backslash on the folder the result keeps a leading one. A path outside the
        // folder, or an empty folder, leaves the path whole.
        source_ = path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
        return S_OK;
    }
    STDMETHODIMP Prepare() override
    {
        if (picture_.empty())
            return E_FAIL;
        // A still picture has nothing to move on. S_FALSE tells the caller that the frame is
        // unchanged, S_OK that it needs painting again.
        if (picture_.frameCount() < 2 || picture_.frameMs <= 0)
            return S_FALSE;
        const DWORD now = GetTickCount();
        // Unsigned subtraction stays right when the tick count wraps to zero. With 100 ms a frame
        // and 250 ms gone this gives 2 steps.
        const DWORD steps = (now - shownAt_) / static_cast<DWORD>(picture_.frameMs);
        if (steps == 0)
            return S_FALSE;
        // Wraps to the start after the last frame: frame 3 of 4 moved on by 2 gives 5 % 4 = 1.
        frame_ = static_cast<int>((frame_ + steps) % static_cast<DWORD>(picture_.frameCount()));
        // Advances by whole frames, not to now, so the remainder counts towards the next frame: of
        // 250 ms, 200 are used and 50 stay. Setting it to now would make the animation run slow.
        shownAt_ += steps * static_cast<DWORD>(picture_.frameMs);
        return S_OK;
    }
    STDMETHODIMP GetSource(WCHAR* buffer, int capacity) override
    {
        if (!buffer || capacity <= 0)
            return E_INVALIDARG;
        // Leaves room for the terminator: a capacity of 5 takes at most 4 units. A longer source
        // is cut and the call still returns S_OK.
        size_t n = std::min(source_.size(), static_cast<size_t>(capacity - 1));
        source_.copy(reinterpret_cast<char16_t*>(buffer), n);
        buffer[n] = 0;
        return S_OK;
    }
    STDMETHODIMP Draw(HDC dc, int x, int y, int width, int height) override
    {
        if (picture_.empty() || !dc)
            return E_FAIL;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = picture_.width;
        // A negative height marks the rows as running from top to bottom; a positive one would
        // show the picture upside down.
        info.bmiHeader.biHeight = -picture_.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // A frame without transparency is copied straight to the target and needs no bitmap in
        // between.
        if (Opaque()) {
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchDIBits(dc, x, y, width, height, 0, 0, picture_.width, picture_.height, Pixels().data(), &info,
                          DIB_RGB_COLORS, SRCCOPY);
            return S_OK;
        }
        // Premultiplied pixels blend over whatever the RichEdit painted below.
        HDC memory = CreateCompatibleDC(dc);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // Either creation can fail alone, so each handle is released only if it exists.
        if (!memory || !bitmap) {
            if (bitmap)
                DeleteObject(bitmap);
            if (memory)
                DeleteDC(memory);
            return E_FAIL;
        }
        // Rows of 32-bit pixels have no padding, so the frame goes over as one block. This relies
        // on the frame holding no more than width times height pixels.
        memcpy(bits, Pixels().data(), Pixels().size() * 4);
        HGDIOBJ old = SelectObject(memory, bitmap);
        // The constant alpha of 255 adds no fading, so each pixel's own alpha alone decides.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, x, y, width, height, memory, 0, 0, picture_.width, picture_.height, blend);
        // The bitmap has to be out of the device context before it is deleted, as GDI doesn't
        // delete a selected one.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        return S_OK;
    }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override
    {
        // The new site is referenced before the old one is released; when both are the same, the
        // count can't drop to zero in between.
        if (site)
            site->AddRef();
        if (site_)
            site_->Release();
        site_ = site;
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** site) override
    {
        if (!site)
            return E_POINTER;
        *site = site_;
        // The caller owns the reference it gets. With no site set it receives null and S_OK.
        if (site_)
            site_->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD) override { return S_OK; }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return S_OK; }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) override { return GetClassID(clsid); }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override
    {
        if (!size)
            return E_POINTER;
        if (aspect != DVASPECT_CONTENT || picture_.empty())
            return E_FAIL;
        HDC screen = GetDC(nullptr);
        int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        // OLE extents are in hundredths of a millimetre, 2540 to the inch: 48 pixels at 96 dpi
        // give 1270. The fallback to 96 avoids a division by zero.
        size->cx = MulDiv(picture_.width, 2540, dpiX > 0 ? dpiX : 96);
        size->cy = MulDiv(picture_.height, 2540, dpiY > 0 ? dpiY : 96);
        return S_OK;
    }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP Unadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override
    {
        if (!status)
            return E_POINTER;
        *status = 0;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IViewObject2: the RichEdit paints the object through this, at its place on the baseline.
    STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override
    {
        if (aspect != DVASPECT_CONTENT || !bounds)
            return E_INVALIDARG;
        // Turns the edges into a position and a size. The other Draw rejects a null device context
        // and an empty picture, so neither is checked here.
        return Draw(dc, bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top);
    }
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override { return S_FALSE; }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD, DWORD, IAdviseSink*) override { return S_OK; }
    STDMETHODIMP GetAdvise(DWORD*, DWORD*, IAdviseSink**) override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override
    {
        return GetExtent(aspect, size);
    }

    // IPersistStorage: the source is all there is to keep.
    STDMETHODIMP GetClassID(CLSID* clsid) override
    {
        if (!clsid)
            return E_POINTER;
        *clsid = CLSID_COmbrel;
        return S_OK;
    }
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP InitNew(IStorage*) override { return S_OK; }
    STDMETHODIMP Load(IStorage*) override { return E_NOTIMPL; }
    STDMETHODIMP Save(IStorage* storage, BOOL) override
    {
        if (!storage)
            return E_POINTER;
        IStream* stream = nullptr;
        HRESULT hr = storage->CreateStream(L"Source", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
        if (FAILED(hr))
            return hr;
        ULONG written = 0;
        // Writes the UTF-16 units without a terminator, two bytes each, so 5 units make 10 bytes;
        // a reader has to take the length from the stream.
        hr = stream->Write(source_.data(), static_cast<ULONG>(source_.size() * 2), &written);
        stream->Release();
        return hr;
    }
    // Save keeps no hold on the storage, so there is nothing to take up again here or to let go in
    // HandsOffStorage.
    STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
    STDMETHODIMP HandsOffStorage() override { return S_OK; }

private:
    // Needs a loaded picture, so callers check for an empty one first. Init and the modulo in
    // Prepare keep frame_ within range.
    const std::vector<uint32_t>& Pixels() const { return picture_.frames[static_cast<size_t>(frame_)]; }
    bool Opaque() const
    {
        for (uint32_t p : Pixels()) {
            if ((p >> 24) != 0xFF)
                return false;
        }
        return true;
    }

    // Starts at 1 for the creator, who has to release that reference.
    std::atomic<ULONG> refs_{1};
    IOleClientSite* site_ = nullptr;
    HWND host_ = nullptr;
    FrameSequence picture_;
    int frame_ = 0;
    // Tick at which the current frame was due, which can lie before the moment it was painted.
    DWORD shownAt_ = 0;
    std::u16string source_;
};

class COmbrelFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts do, because the factory lives as long as the module and is never deleted. It
    // doesn't hold the module loaded either; LockServer is there for that.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // static object
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        COmbrel* object = new (std::nothrow) COmbrel;
        if (!object)
            return E_OUTOFMEMORY;
        // On success the caller holds its own reference and the Release below drops the creator's.
        // If the interface is unknown, that same Release deletes the object.
        HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock) {
            ++g_locks;
        } else {
            --g_locks;
        }
        return S_OK;
    }
};

COmbrelFactory g_factory;

// Must name the same class as CLSID_COmbrel and the text DllRegisterServer stores under the
// programmatic identifier. Otherwise COM would load the module for a class that DllGetClassObject
// refuses.
const WCHAR kClsidKey[] = L"CLSID\\{5E0B7C1A-3D2F-4B8E-9A61-0C7D4E2F8A10}";

// A null name sets the key's default value. An existing key is opened and its value replaced, so
// registering twice does no harm.
bool SetKeyValue(const WCHAR* key, const WCHAR* name, const WCHAR* value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the terminator: "Apartment" has 9 characters and takes 20
    // bytes.
    LONG result = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                 static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(WCHAR)));
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return g_locks == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_COmbrel))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, out);
}

// Registers the class by the module's full path and its programmatic identifier.
extern "C" HRESULT WINAPI DllRegisterServer()
{
    WCHAR path[MAX_PATH];
    DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut, and a cut path must not reach the registry.
    if (n == 0 || n >= MAX_PATH)
        return SELFREG_E_CLASS;
    std::u16string inproc = std::u16string(reinterpret_cast<const char16_t*>(kClsidKey)) + u"\\InprocServer32";
    const WCHAR* inprocKey = reinterpret_cast<const WCHAR*>(inproc.c_str());
    std::u16string progid = std::u16string(reinterpret_cast<const char16_t*>(OMBREL_PROGID)) + u"\\CLSID";
    // The chain stops at the first write that fails.
    bool ok =
        SetKeyValue(kClsidKey, nullptr, L"Ombrel animated image") && SetKeyValue(inprocKey, nullptr, path) &&
        SetKeyValue(inprocKey, L"ThreadingModel", L"Apartment") &&
        SetKeyValue(reinterpret_cast<const WCHAR*>(progid.c_str()), nullptr, L"{5E0B7C1A-3D2F-4B8E-9A61-0C7D4E2F8A10}");
    return ok ? S_OK : SELFREG_E_CLASS;
}

extern "C" HRESULT WINAPI DllUnregisterServer()
{
    // Each call removes the key with everything below it. The results are ignored, so
    // unregistering a class that isn't registered also succeeds.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kClsidKey);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, OMBREL_PROGID);
    return S_OK;
}
