/*
 * Shows a movie inside an OLE container, as a playable mini game when the movie file parses as one
 * and as a test pattern otherwise. DoVerb activates the control through the container's site,
 * windowless where the site agrees, and InPlaceDeactivate undoes that. In a container window that
 * is not layered the game runs in a child window with its own messages and timer; elsewhere Draw
 * paints it when asked. LoadMovie and DoVerb may come in either order: each makes the game window
 * once the other has done its part. The game's commands go to the one connected event sink.
 */
#include "outside/flash/FlashControl.h"

#include <olectl.h>

#include <algorithm>

namespace ShockwaveFlashObjects {

const IID IID_IShockwaveFlash = {0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID DIID__IShockwaveFlashEvents = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {6F2A51C4-3B8E-4D27-9C15-0E7B2F4A8D31}
const CLSID CLSID_FelbixFlash = {0x6F2A51C4, 0x3B8E, 0x4D27, {0x9C, 0x15, 0x0E, 0x7B, 0x2F, 0x4A, 0x8D, 0x31}};

}  // namespace ShockwaveFlashObjects

using namespace ShockwaveFlashObjects;

namespace {

// A null BSTR counts as an empty string. The length comes from the BSTR's own prefix, so a NUL
// inside the text does not cut it.
std::u16string FromBstr(BSTR text)
{
    if (text == nullptr)
        return std::u16string();
    return std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

// The pattern's colour bars, left to right (COLORREF: 0x00BBGGRR).
const COLORREF kBars[] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 255, 255), RGB(0, 255, 0),
                          RGB(255, 0, 255),   RGB(255, 0, 0),   RGB(0, 0, 255)};

// FillRect leaves out the right and bottom edges, so rectangles that share an edge neither overlap
// nor leave a gap. The brush is deleted each time because GDI handles are limited.
void FillSolid(HDC hdc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// GDI leaves the alpha bytes of a 32-bit section untouched: a layered container would show the
// pattern fully transparent. Make the painted rectangle opaque when the DC draws into one.
void MakeOpaque(HDC hdc, const RECT& bounds)
{
    HGDIOBJ bitmap = GetCurrentObject(hdc, OBJ_BITMAP);
    DIBSECTION section = {};
    // Only a DIB section fills the whole structure; for a device bitmap GetObject returns a
    // smaller size, and there are no bits to write.
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section))
        return;
    if (section.dsBm.bmBitsPixel != 32 || section.dsBm.bmBits == nullptr)
        return;
    // GDI may still hold drawing calls in its batch; they must land before the bytes are written
    // directly.
    GdiFlush();
    const LONG width = section.dsBm.bmWidth;
    const LONG height = section.dsBm.bmHeight;
    const bool topDown = section.dsBmih.biHeight < 0;
    const LONG left = std::max<LONG>(0, bounds.left), right = std::min<LONG>(width, bounds.right);
    const LONG top = std::max<LONG>(0, bounds.top), bottom = std::min<LONG>(height, bounds.bottom);
    auto* bits = static_cast<BYTE*>(section.dsBm.bmBits);
    for (LONG y = top; y < bottom; ++y) {
        // A bottom-up section stores the last row first: with a height of 100, y = 0 lies in
        // stored row 99. bmWidthBytes is the distance between rows, and each pixel takes 4 bytes
        // with alpha as the last.
        BYTE* row = bits + static_cast<size_t>(topDown ? y : height - 1 - y) * section.dsBm.bmWidthBytes;
        for (LONG x = left; x < right; ++x)
            row[x * 4 + 3] = 255;
    }
}

}  // namespace

// The game's animation timer and its period.
constexpr UINT_PTR kGameTimer = 1;
constexpr UINT kGameTickMs = 50;
const char kGameWindowClass[] = "FelbixFlashGame";

FlashControl::FlashControl() : events_(*this) {}

FlashControl::~FlashControl()
{
    // Deactivation goes first because it still calls the in-place site. It destroys the game
    // window as well; the second call then finds none and returns.
    InPlaceDeactivate();
    DestroyGameWindow();
    if (site_ != nullptr)
        site_->Release();
    if (events_.sink != nullptr)
        events_.sink->Release();
}

HRESULT STDMETHODCALLTYPE FlashControl::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // Each cast picks the base whose method table the caller expects, so the casts cannot be
    // merged. IUnknown has to give the same pointer on each call, since COM compares objects by
    // it, and here it goes through IShockwaveFlash. Base interfaces such as IViewObject are
    // answered through the one derived from them.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IShockwaveFlash))
        *out = static_cast<IShockwaveFlash*>(this);
    else if (IsEqualIID(iid, IID_IOleObject))
        *out = static_cast<IOleObject*>(this);
    else if (IsEqualIID(iid, IID_IViewObject) || IsEqualIID(iid, IID_IViewObject2) ||
             IsEqualIID(iid, IID_IViewObjectEx))
        *out = static_cast<IViewObjectEx*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceObject) ||
             IsEqualIID(iid, IID_IOleInPlaceObjectWindowless))
        *out = static_cast<IOleInPlaceObjectWindowless*>(this);
    else if (IsEqualIID(iid, IID_IConnectionPointContainer))
        *out = static_cast<IConnectionPointContainer*>(this);
    else if (IsEqualIID(iid, IID_IPersist) || IsEqualIID(iid, IID_IPersistStorage))
        *out = static_cast<IPersistStorage*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE FlashControl::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

ULONG STDMETHODCALLTYPE FlashControl::Release()
{
    // The count is kept in a local because the object may be gone by the return.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE FlashControl::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashControl::get_FlashVersion(LONG* version)
{
    if (version == nullptr)
        return E_POINTER;
    *version = kVersion;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::put_WMode(BSTR mode)
{
    mode_ = FromBstr(mode);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::put_Scale(BSTR)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::put_BackgroundColor(LONG color)
{
    background_ = color;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::put_EmbedMovie(VARIANT_BOOL embed)
{
    embed_ = embed != VARIANT_FALSE;
    return S_OK;
}

// The result is S_OK also when the file cannot be read or is no game; the control then shows the
// pattern with the movie's name. The path is stored first because LoadGame reads it from movie_.
// Before activation no window is made: DoVerb does that later.
HRESULT STDMETHODCALLTYPE FlashControl::LoadMovie(int, BSTR url)
{
    movie_ = FromBstr(url);
    LoadGame();
    if (active_ && game_)
        MakeGameWindow();
    Redraw();
    return S_OK;
}

void FlashControl::LoadGame()
{
    // The window goes before the game, as its messages are answered from game_.
    DestroyGameWindow();
    game_.reset();
    if (movie_.empty())
        return;
    HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(movie_.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // A game movie is a short text; anything longer is some other movie.
    char buffer[4096];
    DWORD read = 0;
    const BOOL ok = ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
    CloseHandle(file);
    MiniGame::Settings settings;
    // A full buffer could mean that more follows, so 4096 bytes are refused and 4095 is the
    // largest game text. The buffer has no final NUL; the length goes with it.
    if (ok && read < sizeof(buffer) && MiniGame::Parse(std::string(buffer, read), settings))
        game_ = std::make_unique<MiniGame>(settings, GetTickCount());
}

// Does nothing when the window exists or when a container window or a game is still lacking, so
// both LoadMovie and DoVerb can call it without asking.
void FlashControl::MakeGameWindow()
{
    if (gameWindow_ != nullptr || containerWindow_ == nullptr || !game_)
        return;
    // A layered container draws the control itself; only a windowed one gets the game window.
    if (GetWindowLongA(containerWindow_, GWL_EXSTYLE) & WS_EX_LAYERED)
        return;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = GameWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_HAND);
    windowClass.lpszClassName = kGameWindowClass;
    RegisterClassA(&windowClass);  // fails harmlessly once the class exists
    gameWindow_ = CreateWindowExA(0, kGameWindowClass, "", WS_CHILD | WS_VISIBLE, position_.left, position_.top,
                                  position_.right - position_.left, position_.bottom - position_.top, containerWindow_,
                                  nullptr, windowClass.hInstance, this);
    if (gameWindow_ == nullptr)
        return;
    // The WM_SIZE sent during creation does not reach the game, because gameWindow_ is still null
    // then and GameWindowProc takes the default path. So the size is given here.
    game_->SetField(position_.right - position_.left, position_.bottom - position_.top);
    lastTick_ = GetTickCount();
    SetTimer(gameWindow_, kGameTimer, kGameTickMs, nullptr);
}

void FlashControl::DestroyGameWindow()
{
    if (gameWindow_ == nullptr)
        return;
    HWND window = gameWindow_;
    // Both links are cut before DestroyWindow, which sends messages to the window: they then go to
    // DefWindowProc and not to a game on its way out. The window may already be gone with its
    // parent, hence IsWindow.
    gameWindow_ = nullptr;
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    if (IsWindow(window))
        DestroyWindow(window);
}

void FlashControl::SendCommands(const MiniGame::Commands& commands)
{
    // A command may end the container (the game window closes on "quitgame"): hold on meanwhile.
    AddRef();
    for (const MiniGame::Command& command : commands) {
        BSTR name = SysAllocString(reinterpret_cast<const OLECHAR*>(command.first.c_str()));
        BSTR args = SysAllocString(reinterpret_cast<const OLECHAR*>(command.second.c_str()));
        TestFireFSCommand(name, args);
        SysFreeString(name);
        SysFreeString(args);
    }
    // This may destroy the control, so no member is touched after it, here or in OnGameMessage
    // after SendCommands.
    Release();
}

LRESULT CALLBACK FlashControl::GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<FlashControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // A message gets to the game only while all three hold: the pointer is stored, a game is
    // loaded, and the window is the current one. Messages during creation and destruction fail one
    // of these tests.
    if (self == nullptr || !self->game_ || self->gameWindow_ != window)
        return DefWindowProcA(window, message, wParam, lParam);
    return self->OnGameMessage(message, wParam, lParam);
}

LRESULT FlashControl::OnGameMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Click and Step get this list to fill, and it is sent after they return. A handler may load
    // another movie, which destroys the game, so it must not run inside a game call.
    MiniGame::Commands commands;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(gameWindow_, &paint);
        RECT client = {};
        GetClientRect(gameWindow_, &client);
        // Drawn off screen first, so the falling fruit does not flicker.
        HDC memory = CreateCompatibleDC(dc);
        // Made to match `dc`, not `memory`: a new memory DC holds a 1 by 1 monochrome bitmap and
        // would give a bitmap without colours.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
        HGDIOBJ old = SelectObject(memory, bitmap);
        game_->Paint(memory, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EndPaint(gameWindow_, &paint);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: game_->SetField(LOWORD(lParam), HIWORD(lParam)); return 0;
    // The cast keeps the sign: a position just left of the window is coded as 0xFFFF and means -1,
    // not 65535.
    case WM_MOUSEMOVE: game_->MoveTo(static_cast<short>(LOWORD(lParam))); return 0;
    case WM_LBUTTONDOWN:
        game_->MoveTo(static_cast<short>(LOWORD(lParam)));
        game_->Click(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), commands);
        lastTick_ = GetTickCount();
        ::InvalidateRect(gameWindow_, nullptr, FALSE);
        break;
    case WM_TIMER: {
        if (wParam != kGameTimer)
            break;
        const DWORD now = GetTickCount();
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFFB to 5 gives
        // 10 ms.
        const int elapsed = static_cast<int>(now - lastTick_);
        // Moved on before the screen is tested, so time spent on another screen is not charged to
        // the first step of play.
        lastTick_ = now;
        if (game_->GetScreen() != MiniGame::Screen::kPlaying)
            return 0;
        // Step gets the measured time, not the timer's 50 ms, because WM_TIMER comes late or gets
        // merged when the thread is busy.
        game_->Step(elapsed, commands);
        ::InvalidateRect(gameWindow_, nullptr, FALSE);
        break;
    }
    default: return DefWindowProcA(gameWindow_, message, wParam, lParam);
    }
    SendCommands(commands);
    return 0;
}

HRESULT STDMETHODCALLTYPE FlashControl::Play()
{
    playing_ = true;
    Redraw();
    return S_OK;
}

// Without a sink the event is dropped with S_FALSE, which still counts as success. The caller
// keeps both strings: they are lent to the VARIANTs and not cleared here.
HRESULT STDMETHODCALLTYPE FlashControl::TestFireFSCommand(BSTR command, BSTR args)
{
    IDispatch* sink = events_.sink;
    if (sink == nullptr)
        return S_FALSE;
    // Arguments of an event travel in reverse order: the last one first.
    VARIANTARG values[2];
    VariantInit(&values[0]);
    VariantInit(&values[1]);
    V_VT(&values[0]) = VT_BSTR;
    V_BSTR(&values[0]) = args;
    V_VT(&values[1]) = VT_BSTR;
    V_BSTR(&values[1]) = command;
    DISPPARAMS params = {values, nullptr, 2, 0};
    // The handler may disconnect itself; the extra reference keeps the sink alive until Invoke
    // returns.
    sink->AddRef();
    const HRESULT result = sink->Invoke(kDispIdFSCommand, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                        nullptr, nullptr, nullptr);
    sink->Release();
    return result;
}

HRESULT STDMETHODCALLTYPE FlashControl::SetClientSite(IOleClientSite* site)
{
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot destroy it in between.
    if (site != nullptr)
        site->AddRef();
    if (site_ != nullptr)
        site_->Release();
    site_ = site;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::GetClientSite(IOleClientSite** site)
{
    if (site == nullptr)
        return E_POINTER;
    *site = site_;
    if (site_ != nullptr)
        site_->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::SetHostNames(LPCOLESTR, LPCOLESTR)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::Close(DWORD)
{
    InPlaceDeactivate();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::SetMoniker(DWORD, IMoniker*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::GetMoniker(DWORD, DWORD, IMoniker**)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::InitFromData(IDataObject*, BOOL, DWORD)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::GetClipboardData(DWORD, IDataObject**)
{
    return E_NOTIMPL;
}

// The three activating verbs do the same thing, and on an active control they succeed without
// doing anything. A site passed in is used before the stored one but does not replace it.
HRESULT STDMETHODCALLTYPE FlashControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT)
{
    if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_SHOW && verb != OLEIVERB_UIACTIVATE)
        return E_NOTIMPL;
    if (active_)
        return S_OK;
    if (site == nullptr)
        site = site_;
    if (site == nullptr)
        return E_INVALIDARG;

    // Windowless when the container allows it; this control never makes a window of its own.
    IOleInPlaceSiteWindowless* windowless = nullptr;
    // S_FALSE means no here and would pass a SUCCEEDED test, hence the comparison with S_OK.
    if (SUCCEEDED(site->QueryInterface(IID_IOleInPlaceSiteWindowless, reinterpret_cast<void**>(&windowless))) &&
        windowless->CanWindowlessActivate() == S_OK) {
        BOOL noRedraw = FALSE;
        if (FAILED(windowless->OnInPlaceActivateEx(&noRedraw, ACTIVATE_WINDOWLESS))) {
            windowless->Release();
            return E_FAIL;
        }
        // Two members point to one site and each owns a reference: windowless_ takes the one from
        // QueryInterface, inPlaceSite_ the one from AddRef. InPlaceDeactivate releases both.
        windowless_ = windowless;
        windowless->AddRef();
        inPlaceSite_ = windowless;
    } else {
        if (windowless != nullptr)
            windowless->Release();
        IOleInPlaceSite* plain = nullptr;
        if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&plain))))
            return E_NOINTERFACE;
        if (plain->CanInPlaceActivate() != S_OK || FAILED(plain->OnInPlaceActivate())) {
            plain->Release();
            return E_FAIL;
        }
        inPlaceSite_ = plain;
    }

    inPlaceSite_->GetWindow(&containerWindow_);
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT clip = {};
    OLEINPLACEFRAMEINFO info = {};
    info.cb = sizeof(info);
    if (SUCCEEDED(inPlaceSite_->GetWindowContext(&frame, &document, &position_, &clip, &info))) {
        if (frame != nullptr)
            frame->Release();
        if (document != nullptr)
            document->Release();
    }
    // Set before Redraw, which does nothing on an inactive control. MakeGameWindow needs
    // containerWindow_ and position_, so it follows the calls that fill them.
    active_ = true;
    MakeGameWindow();
    Redraw();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::EnumVerbs(IEnumOLEVERB**)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::Update()
{
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FlashControl::IsUpToDate()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::GetUserClassID(CLSID* id)
{
    if (id == nullptr)
        return E_POINTER;
    *id = CLSID_FelbixFlash;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::GetUserType(DWORD, LPOLESTR*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::SetExtent(DWORD, SIZEL*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::GetExtent(DWORD, SIZEL*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::Advise(IAdviseSink*, DWORD*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::Unadvise(DWORD)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::EnumAdvise(IEnumSTATDATA**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashControl::GetMiscStatus(DWORD, DWORD* status)
{
    if (status == nullptr)
        return E_POINTER;
    *status = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
              OLEMISC_RECOMPOSEONRESIZE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::SetColorScheme(LOGPALETTE*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdc, LPCRECTL bounds,
                                             LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR)
{
    if (hdc == nullptr)
        return E_INVALIDARG;
    if (aspect != DVASPECT_CONTENT && aspect != DVASPECT_TRANSPARENT)
        return DV_E_DVASPECT;
    // Without bounds the last known position serves, as for a windowless control that is already
    // active in place. An empty rectangle is no error; nothing is painted.
    RECT rect = position_;
    if (bounds != nullptr)
        rect = {bounds->left, bounds->top, bounds->right, bounds->bottom};
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return S_OK;
    if (game_)
        game_->Paint(hdc, rect);
    else
        PaintPattern(hdc, rect);
    MakeOpaque(hdc, rect);
    return S_OK;
}

void FlashControl::PaintPattern(HDC hdc, const RECT& bounds) const
{
    const LONG width = bounds.right - bounds.left;
    const LONG height = bounds.bottom - bounds.top;
    // With a height of 90 the bars take 60 rows and the checker band 30.
    const LONG barsBottom = bounds.top + height * 2 / 3;
    const int bars = static_cast<int>(sizeof(kBars) / sizeof(kBars[0]));
    for (int i = 0; i < bars; ++i) {
        // Multiplying before dividing spreads the remainder: a width of 100 gives edges 0, 14, 28,
        // 42, 57, 71, 85 and 100, with no gap at the right.
        RECT bar = {bounds.left + width * i / bars, bounds.top, bounds.left + width * (i + 1) / bars, barsBottom};
        FillSolid(hdc, bar, kBars[i]);
    }
    // A checker band: squares of 8 pixels, black and white.
    const LONG square = 8;
    for (LONG y = barsBottom; y < bounds.bottom; y += square) {
        for (LONG x = bounds.left; x < bounds.right; x += square) {
            // The top left square is black, as 0 + 0 is even; its neighbours right and below are
            // white.
            const bool dark = (((x - bounds.left) / square) + ((y - barsBottom) / square)) % 2 == 0;
            RECT cell = {x, y, std::min(x + square, bounds.right), std::min(y + square, bounds.bottom)};
            FillSolid(hdc, cell, dark ? RGB(0, 0, 0) : RGB(255, 255, 255));
        }
    }
    // The movie's name on a black plate in the middle of the band.
    std::u16string label = u"Flash";
    // Both separators count: "C:\movies\pet.txt" and "movies/pet.txt" give "pet.txt". A path that
    // ends in one leaves the label at "Flash".
    const size_t slash = movie_.find_last_of(u"\\/");
    const std::u16string name = slash == std::u16string::npos ? movie_ : movie_.substr(slash + 1);
    if (!name.empty())
        label += u": " + name;
    const LONG bandMiddle = (barsBottom + bounds.bottom) / 2;
    RECT plate = {bounds.left + width / 8, bandMiddle - 10, bounds.right - width / 8, bandMiddle + 10};
    FillSolid(hdc, plate, RGB(0, 0, 0));
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(hdc, RGB(255, 255, 255));
    // DT_NOPREFIX shows an "&" in a file name as it is; otherwise it would underline the next
    // letter.
    DrawTextW(hdc, reinterpret_cast<LPCWSTR>(label.c_str()), static_cast<int>(label.size()), &plate,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The DC is the caller's, so its text settings are put back.
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
}

// A windowless control has no window to invalidate and asks its site; otherwise the container's
// whole window is marked. Both only ask for painting, which happens later.
void FlashControl::Redraw()
{
    if (!active_)
        return;
    if (windowless_ != nullptr)
        windowless_->InvalidateRect(nullptr, FALSE);
    else if (containerWindow_ != nullptr)
        ::InvalidateRect(containerWindow_, nullptr, FALSE);
}

HRESULT STDMETHODCALLTYPE FlashControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**)
{
    return S_FALSE;
}
HRESULT STDMETHODCALLTYPE FlashControl::Freeze(DWORD, LONG, void*, DWORD*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::Unfreeze(DWORD)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::SetAdvise(DWORD, DWORD, IAdviseSink*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::GetAdvise(DWORD*, DWORD*, IAdviseSink**)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::GetRect(DWORD, LPRECTL)
{
    return E_NOTIMPL;
}

// Tells the container that nothing behind the control shows through. PaintPattern keeps to that by
// covering the whole rectangle, and MakeOpaque by filling in the alpha.
HRESULT STDMETHODCALLTYPE FlashControl::GetViewStatus(DWORD* status)
{
    if (status == nullptr)
        return E_POINTER;
    *status = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
    return S_OK;
}

// PtInRect leaves out the right and bottom edges: in bounds from 0 to 100, x = 99 hits and x = 100
// is outside.
HRESULT STDMETHODCALLTYPE FlashControl::QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT point, LONG, DWORD* hit)
{
    if (bounds == nullptr || hit == nullptr)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    *hit = PtInRect(bounds, point) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::QueryHitRect(DWORD, LPCRECT, LPCRECT, LONG, DWORD*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::GetNaturalExtent(DWORD, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashControl::GetWindow(HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = nullptr;
    // Windowless: there is no window of the control's own.
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE FlashControl::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

// May be called again on an inactive control, as the destructor does after Close. site_ stays, so
// DoVerb can activate the control again.
HRESULT STDMETHODCALLTYPE FlashControl::InPlaceDeactivate()
{
    DestroyGameWindow();
    if (!active_)
        return S_OK;
    // Cleared before the site is told, so a call back into this method returns early instead of
    // releasing twice.
    active_ = false;
    if (windowless_ != nullptr) {
        windowless_->OnInPlaceDeactivateEx(TRUE);
        windowless_->Release();
        windowless_ = nullptr;
    } else if (inPlaceSite_ != nullptr) {
        inPlaceSite_->OnInPlaceDeactivate();
    }
    if (inPlaceSite_ != nullptr)
        inPlaceSite_->Release();
    inPlaceSite_ = nullptr;
    containerWindow_ = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::UIDeactivate()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::SetObjectRects(LPCRECT position, LPCRECT)
{
    if (position == nullptr)
        return E_POINTER;
    position_ = *position;
    // MoveWindow sends WM_SIZE when the size changes, and OnGameMessage passes it to the game; no
    // SetField is needed here.
    if (gameWindow_ != nullptr)
        MoveWindow(gameWindow_, position_.left, position_.top, position_.right - position_.left,
                   position_.bottom - position_.top, TRUE);
    Redraw();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::ReactivateAndUndo()
{
    return E_NOTIMPL;
}
// S_FALSE says the message was not handled, so the container goes on with its own handling.
HRESULT STDMETHODCALLTYPE FlashControl::OnWindowMessage(UINT, WPARAM, LPARAM, LRESULT*)
{
    return S_FALSE;
}
HRESULT STDMETHODCALLTYPE FlashControl::GetDropTarget(IDropTarget**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashControl::EnumConnectionPoints(IEnumConnectionPoints**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (point == nullptr)
        return E_POINTER;
    *point = nullptr;
    if (!IsEqualIID(iid, DIID__IShockwaveFlashEvents))
        return CONNECT_E_NOCONNECTION;
    *point = &events_;
    events_.AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::EventPoint::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IConnectionPoint))
        return E_NOINTERFACE;
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::EventPoint::GetConnectionInterface(IID* iid)
{
    if (iid == nullptr)
        return E_POINTER;
    *iid = DIID__IShockwaveFlashEvents;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::EventPoint::GetConnectionPointContainer(IConnectionPointContainer** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = &owner_;
    owner_.AddRef();
    return S_OK;
}

// One sink at a time, so the cookie can be the constant 1. The sink must answer to the event
// interface's own id; QueryInterface's reference is the one `sink` keeps, so there is no further
// AddRef.
HRESULT STDMETHODCALLTYPE FlashControl::EventPoint::Advise(IUnknown* unknown, DWORD* cookie)
{
    if (unknown == nullptr || cookie == nullptr)
        return E_POINTER;
    if (sink != nullptr)
        return CONNECT_E_ADVISELIMIT;
    IDispatch* dispatch = nullptr;
    if (FAILED(unknown->QueryInterface(DIID__IShockwaveFlashEvents, reinterpret_cast<void**>(&dispatch))) ||
        dispatch == nullptr)
        return CONNECT_E_CANNOTCONNECT;
    sink = dispatch;
    *cookie = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::EventPoint::Unadvise(DWORD cookie)
{
    if (cookie != 1 || sink == nullptr)
        return CONNECT_E_NOCONNECTION;
    IDispatch* old = sink;
    // Cleared before Release, which may run the container's code and come back here.
    sink = nullptr;
    old->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FlashControl::EventPoint::EnumConnections(IEnumConnections**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FlashControl::GetClassID(CLSID* id)
{
    return GetUserClassID(id);
}

// S_FALSE means unchanged, so a container has no reason to call Save, which is not implemented.
HRESULT STDMETHODCALLTYPE FlashControl::IsDirty()
{
    return S_FALSE;
}
// Succeeds without using the storage: the control's state comes from the property calls and
// LoadMovie.
HRESULT STDMETHODCALLTYPE FlashControl::InitNew(IStorage*)
{
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FlashControl::Load(IStorage*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::Save(IStorage*, BOOL)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE FlashControl::SaveCompleted(IStorage*)
{
    return S_OK;
}
HRESULT STDMETHODCALLTYPE FlashControl::HandsOffStorage()
{
    return S_OK;
}
