// The Flash control as the program calls it: the control interface with the properties and calls
// the Flash window uses, the event interface through which the control reports a movie's
// commands, and the class id of our own control. Wine build only.
#pragma once

#include <windows.h>
#include <ole2.h>

namespace ShockwaveFlashObjects {

// {D27CDB6C-AE6D-11CF-96B8-444553540000}
extern const IID IID_IShockwaveFlash;
// {D27CDB6D-AE6D-11CF-96B8-444553540000}
extern const IID DIID__IShockwaveFlashEvents;
// The class of our control: registered in the process by FlashControlRegistration.
extern const CLSID CLSID_FelbixFlash;

// The event's dispatch id of a movie command: two string arguments, command and arguments.
constexpr DISPID kDispIdFSCommand = 150;
// The ready-state change, which containers ignore.
constexpr DISPID kDispIdReadyStateChange = -609;

// Slots are fixed: IDispatch's, then these in this order.
struct IShockwaveFlash : public IDispatch {
    // 0x00MMmmrr: major version in bits 16-23.
    virtual HRESULT STDMETHODCALLTYPE get_FlashVersion(LONG* version) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_WMode(BSTR mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Scale(BSTR scale) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_BackgroundColor(LONG color) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_EmbedMovie(VARIANT_BOOL embed) = 0;
    virtual HRESULT STDMETHODCALLTYPE LoadMovie(int layer, BSTR url) = 0;
    virtual HRESULT STDMETHODCALLTYPE Play() = 0;
    // Fires the FSCommand event at every connected sink, as a movie would: lets tests and the
    // demo drive a container without a movie.
    virtual HRESULT STDMETHODCALLTYPE TestFireFSCommand(BSTR command, BSTR args) = 0;
};

// A dispatch interface: events arrive through Invoke.
struct _IShockwaveFlashEvents : public IDispatch {};

}  // namespace ShockwaveFlashObjects
