// Our stand-in for the Flash control: an in-place OLE control that draws a test pattern (colour
// bars, a checker band and the movie's name) wherever its container asks it to draw, and reports
// movie commands to its connected event sinks. A movie file of our own game kind (MiniGame) is
// played instead: inside a container that has a window of its own, the control then makes a
// child window there for the game's mouse input and animation. It implements what
// the Flash window uses: the control interface, IOleObject, IViewObjectEx,
// IOleInPlaceObjectWindowless, IPersistStorage and a connection point for the Flash events.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <memory>
#include <string>

#include "outside/flash/MiniGame.h"
#include "outside/flash/ShockwaveFlash.h"

class FlashControl : public ShockwaveFlashObjects::IShockwaveFlash,
                     public IOleObject,
                     public IViewObjectEx,
                     public IOleInPlaceObjectWindowless,
                     public IConnectionPointContainer,
                     public IPersistStorage {
public:
    // The version the control reports: major 9.
    static constexpr LONG kVersion = 0x00090000;

    FlashControl();
    FlashControl(const FlashControl&) = delete;
    FlashControl& operator=(const FlashControl&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type information; properties go through the control interface's slots.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    // IShockwaveFlash
    HRESULT STDMETHODCALLTYPE get_FlashVersion(LONG* version) override;
    HRESULT STDMETHODCALLTYPE put_WMode(BSTR mode) override;
    HRESULT STDMETHODCALLTYPE put_Scale(BSTR scale) override;
    HRESULT STDMETHODCALLTYPE put_BackgroundColor(LONG color) override;
    HRESULT STDMETHODCALLTYPE put_EmbedMovie(VARIANT_BOOL embed) override;
    HRESULT STDMETHODCALLTYPE LoadMovie(int layer, BSTR url) override;
    HRESULT STDMETHODCALLTYPE Play() override;
    HRESULT STDMETHODCALLTYPE TestFireFSCommand(BSTR command, BSTR args) override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override;
    HRESULT STDMETHODCALLTYPE Update() override;
    HRESULT STDMETHODCALLTYPE IsUpToDate() override;
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override;

    // IViewObject, IViewObject2, IViewObjectEx
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdc, LPCRECTL bounds, LPCRECTL,
                                   BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override;
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override;
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override;
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink*) override;
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD*, DWORD*, IAdviseSink**) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL) override;
    HRESULT STDMETHODCALLTYPE GetRect(DWORD, LPRECTL) override;
    HRESULT STDMETHODCALLTYPE GetViewStatus(DWORD* status) override;
    HRESULT STDMETHODCALLTYPE QueryHitPoint(DWORD, LPCRECT bounds, POINT point, LONG, DWORD* hit) override;
    HRESULT STDMETHODCALLTYPE QueryHitRect(DWORD, LPCRECT, LPCRECT, LONG, DWORD*) override;
    HRESULT STDMETHODCALLTYPE GetNaturalExtent(DWORD, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL) override;

    // IOleWindow, IOleInPlaceObject, IOleInPlaceObjectWindowless
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override;
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE OnWindowMessage(UINT, WPARAM, LPARAM, LRESULT*) override;
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget**) override;

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // IPersist, IPersistStorage: a new control keeps nothing (the container's storage is taken
    // by OleCreate).
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override;
    HRESULT STDMETHODCALLTYPE Load(IStorage*) override;
    HRESULT STDMETHODCALLTYPE Save(IStorage*, BOOL) override;
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override;
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override;

    // What the control was told, for its pattern and for tests.
    const std::u16string& MoviePath() const { return movie_; }
    bool IsPlaying() const { return playing_; }
    bool IsActive() const { return active_; }
    // The game the movie holds (null for any other movie) and the window it plays in.
    MiniGame* Game() const { return game_.get(); }
    HWND GameWindow() const { return gameWindow_; }

private:
    // The one connection point (the Flash events); its counts are the control's.
    class EventPoint : public IConnectionPoint {
    public:
        explicit EventPoint(FlashControl& owner) : owner_(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }
        HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
        HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
        HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
        HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
        HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override;

        IDispatch* sink = nullptr;  // one sink at a time, counted

    private:
        FlashControl& owner_;
    };

    virtual ~FlashControl();
    void PaintPattern(HDC hdc, const RECT& bounds) const;
    void Redraw();
    void LoadGame();
    void MakeGameWindow();
    void DestroyGameWindow();
    void SendCommands(const MiniGame::Commands& commands);
    LRESULT OnGameMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    LONG refs_ = 1;
    EventPoint events_;
    IOleClientSite* site_ = nullptr;                   // counted
    IOleInPlaceSite* inPlaceSite_ = nullptr;           // counted while active
    IOleInPlaceSiteWindowless* windowless_ = nullptr;  // counted while active windowless
    HWND containerWindow_ = nullptr;
    RECT position_ = {0, 0, 0, 0};
    bool active_ = false;
    bool playing_ = false;
    bool embed_ = false;
    LONG background_ = 0;
    std::u16string movie_;
    std::u16string mode_;
    std::unique_ptr<MiniGame> game_;
    HWND gameWindow_ = nullptr;
    DWORD lastTick_ = 0;
};
