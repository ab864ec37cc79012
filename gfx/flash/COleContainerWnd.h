// A window that hosts one OLE control in place: the container's window (a child window, or a
// layered window drawn from an off-screen 32-bit bitmap with per-pixel alpha when the extended
// style has WS_EX_LAYERED, the control then windowless), the OLE site interfaces the control
// talks to, and the drawing. TObj is the control's own interface, queried under controlIid.
//
// The object keeps one reference count for all its COM interfaces and releasing them never
// deletes it: its owner does. Construction initialises OLE on the thread, destruction
// uninitialises it.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <cstring>

// Create makes the window, then the control in it, and activates it between two hooks of the
// derived class. Afterwards the control asks for redrawing through InvalidateRect, which leads to
// Draw, while window messages come in through WindowProc and HandleMessage. The layered path keeps
// its bitmaps between drawings and gives them to the system with UpdateLayeredWindow.
template <class TObj>
class COleContainerWnd : public IOleClientSite,
                         public IOleInPlaceSiteWindowless,
                         public IOleInPlaceFrame,
                         public IStorage {
public:
    explicit COleContainerWnd(const IID& controlIid) : controlIid_(controlIid) { OleInitialize(nullptr); }

    virtual ~COleContainerWnd()
    {
        // The control goes before the window it is active in, and OLE is closed down last, after
        // the interfaces are released.
        ReleaseControl();
        if (window_ != nullptr) {
            // With the pointer cleared, messages sent while the window is destroyed go to the
            // default procedure and no longer reach this half-destroyed object.
            SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
            DestroyWindow(window_);
        }
        FreeBitmaps();
        OleUninitialize();
    }

    COleContainerWnd(const COleContainerWnd&) = delete;
    COleContainerWnd& operator=(const COleContainerWnd&) = delete;

    // Returns FALSE at the first step that fails. What was made until then stays in the members,
    // and the destructor gives it up.
    virtual BOOL Create(const CLSID& classId, const RECT& rect, DWORD exStyle, DWORD style, HWND parent,
                        HINSTANCE instance)
    {
        classId_ = classId;
        parent_ = parent;
        instance_ = instance;
        transparent_ = (exStyle & WS_EX_LAYERED) != 0;
        child_ = (style & WS_CHILD) != 0;

        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = "FELBIX";
        RegisterClassA(&windowClass);  // fails harmlessly once the class exists
        // Passes this as the creation parameter; WindowProc picks it up at WM_CREATE and sets
        // window_ before this call returns.
        window_ = CreateWindowExA(exStyle, "FELBIX", "FELBIXWND", style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, nullptr, instance, this);
        if (window_ == nullptr)
            return FALSE;

        // The control gets this object both as its site and as its storage, so it may call back
        // into the methods below before OleCreate returns.
        const HRESULT created =
            OleCreate(classId, IID_IOleObject, OLERENDER_DRAW, nullptr, static_cast<IOleClientSite*>(this),
                      static_cast<IStorage*>(this), reinterpret_cast<void**>(&oleObject_));
        if (FAILED(created)) {
            oleObject_ = nullptr;
            if (created == REGDB_E_CLASSNOTREG)
                OnClassNotRegistered();
            return FALSE;
        }
        OleSetContainedObject(oleObject_, TRUE);
        if (FAILED(oleObject_->QueryInterface(controlIid_, reinterpret_cast<void**>(&control_))))
            control_ = nullptr;
        if (control_ == nullptr)
            return FALSE;
        // The extended view is preferred because only it offers the hit test used for
        // WM_NCHITTEST. When it is found, view_ points to it as well and takes its own reference,
        // since ReleaseControl releases both pointers.
        if (SUCCEEDED(oleObject_->QueryInterface(IID_IViewObjectEx, reinterpret_cast<void**>(&viewEx_))))
            view_ = viewEx_, view_->AddRef();
        else if (FAILED(oleObject_->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view_))))
            view_ = nullptr;
        if (view_ == nullptr)
            return FALSE;
        if (transparent_) {
            if (SUCCEEDED(oleObject_->QueryInterface(IID_IOleInPlaceObjectWindowless,
                                                     reinterpret_cast<void**>(&windowless_)))) {
                // The windowless interface extends the in-place one, so one pointer serves both
                // roles, again with a reference for each.
                inPlace_ = windowless_;
                inPlace_->AddRef();
            } else {
                windowless_ = nullptr;
                // Without a windowless control the layered drawing is given up, and both Draw and
                // the hooks that follow see the plain mode.
                transparent_ = false;
            }
        }
        if (inPlace_ == nullptr &&
            FAILED(oleObject_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace_)))) {
            inPlace_ = nullptr;
            return FALSE;
        }

        // Comes before the activation so that a derived class can still set properties that the
        // control must know when it becomes active.
        if (!OnBeforeShowingContent())
            return FALSE;
        RECT client = {};
        GetClientRect(window_, &client);
        // During this call the control asks GetWindowContext for its place and reports its
        // activation, which sets active_. Until then DrawLayered does not draw the control.
        if (FAILED(oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, window_,
                                      &client)))
            return FALSE;
        return OnAfterShowingContent();
    }

    virtual void Draw(HDC hdc, const RECT* rect, BOOL erase)
    {
        (void)rect;
        (void)erase;
        if (window_ == nullptr || view_ == nullptr)
            return;
        RECT client = {};
        GetClientRect(window_, &client);
        if (!transparent_) {
            // Without a DC from the caller the window's own is borrowed and given back below. The
            // leading :: is needed because the site method GetDC hides the Windows function.
            HDC dc = hdc != nullptr ? hdc : ::GetDC(window_);
            RECTL bounds = {client.left, client.top, client.right, client.bottom};
            view_->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
            if (hdc == nullptr)
                ::ReleaseDC(window_, dc);
            return;
        }
        // The layered path draws the whole window, whatever rectangle or DC was given.
        DrawLayered();
    }

    // Called when the control's class is not registered.
    virtual void OnClassNotRegistered() {}
    // Between the control's creation and its activation, and after the activation.
    virtual BOOL OnBeforeShowingContent() = 0;
    virtual BOOL OnAfterShowingContent() = 0;

    HWND GetHwnd() const { return window_; }
    TObj* GetControl() const { return control_; }
    bool IsTransparent() const { return transparent_; }
    bool IsChild() const { return child_; }
    bool IsActive() const { return active_; }
    // The off-screen bitmap of a layered window (null before its first drawing) and its size.
    HBITMAP GetOffscreenBitmap() const { return bitmap_; }
    // Taken from the rectangle the bitmaps were made for, not from the window's present size; it
    // is 0 by 0 before the first drawing.
    SIZE GetOffscreenSize() const { return {drawnRect_.right - drawnRect_.left, drawnRect_.bottom - drawnRect_.top}; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        // IUnknown is reached through several bases, so one of them has to be chosen; the same
        // pointer is returned at each request, as COM requires for comparing identities.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleInPlaceSite) ||
            IsEqualIID(iid, IID_IOleInPlaceSiteEx) || IsEqualIID(iid, IID_IOleInPlaceSiteWindowless))
            *out = static_cast<IOleInPlaceSiteWindowless*>(this);
        else if (IsEqualIID(iid, IID_IOleInPlaceFrame))
            *out = static_cast<IOleInPlaceFrame*>(this);
        else if (IsEqualIID(iid, IID_IStorage))
            *out = static_cast<IStorage*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    // Reaching zero has no effect beyond the returned count.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&refs_)); }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    // Sets the result to null as well as failing, so the caller is not left with an undefined
    // pointer.
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override
    {
        if (container != nullptr)
            *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (site and frame)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (window == nullptr)
            return E_POINTER;
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override
    {
        active_ = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    // The control learns its place here. The frame is this object and is returned with a reference
    // that the control releases; the null document says that frame and document window are the
    // same. Position and clip are both the full client area: a window of 300 by 200 gives 0, 0,
    // 300, 200 twice.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override
    {
        if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || info == nullptr)
            return E_POINTER;
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        *document = nullptr;
        GetClientRect(window_, position);
        GetClientRect(window_, clip);
        info->fMDIApp = FALSE;
        info->hwndFrame = window_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override
    {
        active_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceSiteEx
    HRESULT STDMETHODCALLTYPE OnInPlaceActivateEx(BOOL* noRedraw, DWORD) override
    {
        // FALSE tells the control that it has to redraw itself after the activation.
        if (noRedraw != nullptr)
            *noRedraw = FALSE;
        active_ = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivateEx(BOOL) override
    {
        // From here on DrawLayered leaves the bitmap as it is and only shows it again.
        active_ = false;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE RequestUIActivate() override { return S_FALSE; }

    // IOleInPlaceSiteWindowless
    HRESULT STDMETHODCALLTYPE CanWindowlessActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCapture() override { return S_FALSE; }
    // The mouse capture is refused, while the focus methods below answer S_OK without moving the
    // real keyboard focus.
    HRESULT STDMETHODCALLTYPE SetCapture(BOOL) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetFocus() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetFocus(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetDC(LPCRECT, DWORD, HDC*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE InvalidateRect(LPCRECT, BOOL) override
    {
        // Redraws at once instead of marking an area for WM_PAINT; for a layered window this is
        // the way a changed picture reaches the screen. The given rectangle is ignored and the
        // whole content is drawn.
        Draw(nullptr, nullptr, FALSE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InvalidateRgn(HRGN, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ScrollRect(INT, INT, LPCRECT, LPCRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AdjustRect(LPRECT) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnDefWindowMessage(UINT, WPARAM, LPARAM, LRESULT*) override { return S_FALSE; }

    // IOleInPlaceUIWindow, IOleInPlaceFrame
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return E_NOTIMPL; }

    // IStorage: only the class is taken.
    HRESULT STDMETHODCALLTYPE CreateStream(LPCOLESTR, DWORD, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenStream(LPCOLESTR, void*, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateStorage(LPCOLESTR, DWORD, DWORD, DWORD, IStorage**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenStorage(LPCOLESTR, IStorage*, DWORD, SNB, DWORD, IStorage**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveElementTo(LPCOLESTR, IStorage*, LPCOLESTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DestroyElement(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameElement(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetElementTimes(LPCOLESTR, const FILETIME*, const FILETIME*, const FILETIME*) override
    {
        return E_NOTIMPL;
    }
    // Accepted without being stored.
    HRESULT STDMETHODCALLTYPE SetClass(REFCLSID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }

protected:
    // Gives up the control: deactivated, closed, every interface released. Derived classes that
    // advised sinks undo that first.
    void ReleaseControl()
    {
        // Deactivation comes first, while the control still has its site and can report back to
        // it. Each pointer is set to null after its release, so a second call does nothing and a
        // partly finished Create can be undone too.
        if (inPlace_ != nullptr) {
            inPlace_->InPlaceDeactivate();
            inPlace_->Release();
            inPlace_ = nullptr;
        }
        if (windowless_ != nullptr) {
            windowless_->Release();
            windowless_ = nullptr;
        }
        if (viewEx_ != nullptr) {
            viewEx_->Release();
            viewEx_ = nullptr;
        }
        if (view_ != nullptr) {
            view_->Release();
            view_ = nullptr;
        }
        if (control_ != nullptr) {
            control_->Release();
            control_ = nullptr;
        }
        if (oleObject_ != nullptr) {
            // Closing comes before the site is taken away, because the control may still call the
            // site while it closes. OLECLOSE_NOSAVE fits a storage that keeps nothing.
            oleObject_->Close(OLECLOSE_NOSAVE);
            oleObject_->SetClientSite(nullptr);
            oleObject_->Release();
            oleObject_ = nullptr;
        }
    }

    // Each of these interface pointers, when not null, holds one reference of its own, even where
    // two of them point to the same interface.
    IOleObject* oleObject_ = nullptr;
    TObj* control_ = nullptr;
    IViewObject* view_ = nullptr;
    IViewObjectEx* viewEx_ = nullptr;
    IOleInPlaceObject* inPlace_ = nullptr;
    IOleInPlaceObjectWindowless* windowless_ = nullptr;
    HWND window_ = nullptr;
    HWND parent_ = nullptr;
    HINSTANCE instance_ = nullptr;
    // First the wish from the window style, then, after Create has looked for the windowless
    // interface, the mode really used.
    bool transparent_ = false;
    bool child_ = false;
    // Left to the derived class, which must set it before the first layered drawing: the second
    // bitmap is only made together with the first.
    bool twoPass_ = false;

private:
    typedef BOOL(WINAPI* UpdateLayeredWindowFn)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);

    // A memory DC with a bitmap selected into it. The bits point into the bitmap's own memory and
    // end with it; old is the object to select back before the DC is deleted.
    struct Offscreen {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ old = nullptr;
        BYTE* bits = nullptr;
    };

    static bool MakeOffscreen(HDC windowDc, int width, int height, Offscreen& out)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // With a negative height the first row in memory is the top one. At 32 bits a row needs no
        // padding, so a pixel is found at (y * width + x) * 4.
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        out.bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (out.bitmap == nullptr)
            return false;
        out.dc = CreateCompatibleDC(windowDc);
        out.old = SelectObject(out.dc, out.bitmap);
        out.bits = static_cast<BYTE*>(bits);
        return true;
    }

    static void FreeOffscreen(Offscreen& offscreen)
    {
        if (offscreen.dc != nullptr) {
            // A bitmap cannot be deleted while it is selected into a DC, so the old one is put
            // back first.
            SelectObject(offscreen.dc, offscreen.old);
            DeleteDC(offscreen.dc);
        }
        if (offscreen.bitmap != nullptr)
            DeleteObject(offscreen.bitmap);
        // Clearing the fields makes a second call harmless, and a half-made pair can be freed the
        // same way.
        offscreen = Offscreen();
    }

    void FreeBitmaps()
    {
        FreeOffscreen(first_);
        FreeOffscreen(second_);
        bitmap_ = nullptr;
    }

    void DrawInto(HDC dc, DWORD aspect, int width, int height)
    {
        RECTL bounds = {0, 0, width, height};
        view_->Draw(aspect, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
        // GDI may hold drawing calls back in a batch. They must be finished before the pixels are
        // read or changed directly through the bits pointer.
        GdiFlush();
    }

    // Draws the control into the off-screen bitmap and hands that bitmap to the system as the
    // window's picture. How the transparency arises depends on the screen's colour depth and on
    // twoPass_.
    void DrawLayered()
    {
        RECT windowRect = {};
        GetWindowRect(window_, &windowRect);
        const int width = windowRect.right - windowRect.left;
        const int height = windowRect.bottom - windowRect.top;
        if (width <= 0 || height <= 0)
            return;
        // The comparison is in screen coordinates, so moving the window also makes new bitmaps,
        // not only resizing it.
        if (first_.dc == nullptr || !EqualRect(&windowRect, &drawnRect_)) {
            FreeBitmaps();
            HDC windowDc = ::GetDC(window_);
            const bool made = MakeOffscreen(windowDc, width, height, first_) &&
                              (!twoPass_ || MakeOffscreen(windowDc, width, height, second_));
            ::ReleaseDC(window_, windowDc);
            if (!made) {
                FreeBitmaps();
                return;
            }
            bitmap_ = first_.bitmap;
            drawnRect_ = windowRect;
            // Read once and kept, even when the bitmaps are made again; a later change of the
            // screen's depth is not followed.
            if (depth_ == 0)
                depth_ = GetDeviceCaps(first_.dc, BITSPIXEL);
        }
        // Four bytes for each pixel: 100 by 50 pixels take 20000.
        const size_t bytes = static_cast<size_t>(width) * height * 4;
        if (active_) {
            if (depth_ != 32) {
                HDC parentDc = GetWindowDC(parent_);
                if (parentDc != nullptr) {
                    // Without a 32-bit screen there is no alpha to blend with, so the parent's
                    // picture is copied in as background, the control is drawn over it and the
                    // result is shown opaque.
                    BitBlt(first_.dc, 0, 0, width, height, parentDc, 0, 0, SRCCOPY);
                    ::ReleaseDC(parent_, parentDc);
                }
                DrawInto(first_.dc, DVASPECT_TRANSPARENT, width, height);
            } else if (twoPass_ && second_.dc != nullptr) {
                // Over black and over white: how far a pixel follows the background gives its alpha.
                memset(first_.bits, 0, bytes);
                memset(second_.bits, 255, bytes);
                DrawInto(first_.dc, DVASPECT_CONTENT, width, height);
                DrawInto(second_.dc, DVASPECT_CONTENT, width, height);
                // An opaque pixel is the same in both passes: difference 0, alpha 255. An
                // untouched one is 0 over black and 255 over white in three channels: 765 / 3 =
                // 255, alpha 0. With 100 and 227 in each channel the difference is 127 and the
                // alpha 128. The colours stay those of the black pass, which are already
                // multiplied by the alpha, as AC_SRC_ALPHA expects.
                for (size_t i = 0; i < bytes; i += 4) {
                    int difference = 0;
                    for (size_t c = 0; c < 3; ++c)
                        difference += static_cast<BYTE>(second_.bits[i + c] - first_.bits[i + c]);
                    first_.bits[i + 3] = static_cast<BYTE>(255 - difference / 3);
                }
            } else {
                // In a single pass the control itself has to write the alpha; pixels it leaves
                // alone stay zero and so fully transparent.
                memset(first_.bits, 0, bytes);
                DrawInto(first_.dc, DVASPECT_CONTENT, width, height);
            }
        }
        // Looked up at run time; where the function is missing, the bitmap has been drawn but is
        // not shown.
        auto update = reinterpret_cast<UpdateLayeredWindowFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "UpdateLayeredWindow")));
        if (update == nullptr)
            return;
        POINT destination = {windowRect.left, windowRect.top};
        SIZE size = {width, height};
        POINT source = {0, 0};
        // The constant alpha of 255 leaves the alpha of the single pixels unchanged.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // Also runs while the control is not active, and then shows what the bitmap last held.
        update(window_, nullptr, &destination, &size, first_.dc, &source, 0, &blend,
               depth_ == 32 ? ULW_ALPHA : ULW_OPAQUE);
    }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_SIZE:
            // Sizes also arrive while the window is being created, before there is a control. The
            // control fills the whole client area, so the same rectangle serves as position and
            // clip.
            if (inPlace_ != nullptr) {
                RECT client = {};
                GetClientRect(window_, &client);
                inPlace_->SetObjectRects(&client, &client);
            }
            break;
        case WM_PAINT:
            if (!transparent_) {
                PAINTSTRUCT paint;
                // BeginPaint is needed even though the whole control is drawn: it marks the area
                // as painted, without which WM_PAINT would keep coming.
                HDC dc = BeginPaint(window_, &paint);
                Draw(dc, &paint.rcPaint, paint.fErase);
                EndPaint(window_, &paint);
                return 0;
            }
            break;
        case WM_NCHITTEST:
            if (viewEx_ != nullptr) {
                RECT windowRect = {};
                GetWindowRect(window_, &windowRect);
                // The coordinates are signed, because a screen left of or above the main one has
                // negative ones: the low word 0xFFF6 means -10, not 65526. Point and rectangle are
                // both in screen coordinates.
                POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                DWORD hit = 0;
                // A point the control does not claim is reported as transparent, so the mouse goes
                // on to the window beneath. If the query fails, the default procedure decides.
                if (SUCCEEDED(viewEx_->QueryHitPoint(DVASPECT_CONTENT, &windowRect, point, 1, &hit)))
                    return hit == HITRESULT_HIT ? HTCLIENT : HTTRANSPARENT;
            }
            break;
        default:
            // A windowless control gets no messages of its own, so cursor, key and mouse messages
            // are passed to it. Only S_OK ends the handling; otherwise the default procedure still
            // sees the message.
            if (windowless_ != nullptr &&
                (message == WM_SETCURSOR || message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
                 (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL))) {
                LRESULT result = 0;
                if (windowless_->OnWindowMessage(message, wParam, lParam, &result) == S_OK)
                    return result;
            }
            break;
        }
        return DefWindowProcA(window_, message, wParam, lParam);
    }

    // Finds the object belonging to a window. Messages before WM_CREATE find no pointer yet and
    // get the default handling.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            if (create->lpCreateParams != nullptr)
                static_cast<COleContainerWnd*>(create->lpCreateParams)->window_ = window;
        }
        auto* self = reinterpret_cast<COleContainerWnd*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // Also turns away messages when the stored object no longer names this window as its own.
        if (self == nullptr || self->window_ != window)
            return DefWindowProcA(window, message, wParam, lParam);
        return self->HandleMessage(message, wParam, lParam);
    }

    const IID controlIid_;
    CLSID classId_ = {};
    LONG refs_ = 0;
    bool active_ = false;
    // Bits per pixel of the screen; 0 means not read yet.
    int depth_ = 0;
    // Screen rectangle of the window when the bitmaps were made; a different one makes DrawLayered
    // replace them.
    RECT drawnRect_ = {0, 0, 0, 0};
    Offscreen first_;
    // The pass over white; stays empty unless twoPass_ is set.
    Offscreen second_;
    // The same handle as in first_, not owned separately; it is set to null when the bitmaps are
    // freed, so a caller must not keep it across drawings.
    HBITMAP bitmap_ = nullptr;
};
