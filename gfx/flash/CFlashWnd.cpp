/*
 * Sets up a Flash control inside the container window, starts its movie and passes the movie's
 * commands on. The base class's Create calls the two hooks: the first connects the event sink and
 * sets properties before activation, the second loads and plays the movie. The movie path must
 * therefore be set before Create. Events come back through Invoke, which reaches the listener only
 * while the host allows it.
 */
#include "gfx/flash/CFlashWnd.h"

#include "foundation/core/TextConv.h"
#include "foundation/core/TextSplit.h"

using namespace ShockwaveFlashObjects;

namespace {

// A text for the control's string properties, freed when it goes.
class Bstr {
public:
    explicit Bstr(const char16_t* text) : text_(SysAllocString(reinterpret_cast<const OLECHAR*>(text))) {}
    ~Bstr() { SysFreeString(text_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return text_; }

private:
    BSTR text_;
};

// A null BSTR is a valid empty text, so it gives an empty string; otherwise the length is taken
// from the BSTR itself.
std::string NarrowOf(BSTR text)
{
    std::u16string wide;
    if (text != nullptr)
        wide.assign(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
    std::string narrow;
    WideToAnsi(wide.c_str(), narrow);
    return narrow;
}

}  // namespace

CFlashWnd::CFlashWnd(FlashHost& host) : COleContainerWnd<IShockwaveFlash>(IID_IShockwaveFlash), host_(host) {}

CFlashWnd::~CFlashWnd()
{
    // The sink goes first, while the control and this object's event methods still exist. The base
    // destructor calls ReleaseControl again and finds nothing left.
    Unadvise();
    ReleaseControl();
}

void CFlashWnd::Unadvise()
{
    if (eventPoint_ == nullptr)
        return;
    // A zero cookie means Advise never succeeded; the connection point is then only released.
    if (cookie_ != 0)
        eventPoint_->Unadvise(cookie_);
    eventPoint_->Release();
    eventPoint_ = nullptr;
    cookie_ = 0;
}

BOOL CFlashWnd::OnBeforeShowingContent()
{
    if (FAILED(control_->get_FlashVersion(&version_)))
        return FALSE;
    // The major version is in bits 16 to 23: 0x00080016 gives 8 and turns on the two-pass drawing.
    twoPass_ = ((version_ >> 16) & 0xFF) == 8;

    IConnectionPointContainer* points = nullptr;
    if (FAILED(control_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points))))
        return FALSE;
    const HRESULT found = points->FindConnectionPoint(DIID__IShockwaveFlashEvents, &eventPoint_);
    points->Release();
    if (FAILED(found)) {
        eventPoint_ = nullptr;
        return FALSE;
    }
    if (FAILED(eventPoint_->Advise(static_cast<_IShockwaveFlashEvents*>(this), &cookie_))) {
        cookie_ = 0;
        return FALSE;
    }

    // Uses the value Create left after looking for the windowless interface, not the window style
    // asked for.
    if (transparent_) {
        Bstr mode(u"transparent");
        if (FAILED(control_->put_WMode(mode.get())))
            return FALSE;
    }
    Bstr scale(u"showAll");
    return SUCCEEDED(control_->put_Scale(scale.get())) && SUCCEEDED(control_->put_BackgroundColor(0)) &&
           SUCCEEDED(control_->put_EmbedMovie(VARIANT_FALSE));
}

BOOL CFlashWnd::OnAfterShowingContent()
{
    Bstr movie(movie_.c_str());
    return SUCCEEDED(control_->put_EmbedMovie(VARIANT_TRUE)) && SUCCEEDED(control_->LoadMovie(0, movie.get())) &&
           SUCCEEDED(control_->Play());
}

HRESULT STDMETHODCALLTYPE CFlashWnd::QueryInterface(REFIID iid, void** out)
{
    // The event interface and IDispatch are answered here because the base does not know them; the
    // rest goes to the base.
    if (out != nullptr && (IsEqualIID(iid, DIID__IShockwaveFlashEvents) || IsEqualIID(iid, IID_IDispatch))) {
        *out = static_cast<_IShockwaveFlashEvents*>(this);
        AddRef();
        return S_OK;
    }
    return COleContainerWnd<IShockwaveFlash>::QueryInterface(iid, out);
}

ULONG STDMETHODCALLTYPE CFlashWnd::AddRef()
{
    return COleContainerWnd<IShockwaveFlash>::AddRef();
}

ULONG STDMETHODCALLTYPE CFlashWnd::Release()
{
    return COleContainerWnd<IShockwaveFlash>::Release();
}

HRESULT STDMETHODCALLTYPE CFlashWnd::GetTypeInfoCount(UINT*)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CFlashWnd::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CFlashWnd::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CFlashWnd::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                            UINT*)
{
    // Other events and unexpected arguments are answered with S_OK and dropped.
    if (id != kDispIdFSCommand || params == nullptr || params->cArgs != 2 || params->rgvarg == nullptr)
        return S_OK;
    // Event arguments arrive last first: [1] the command, [0] its arguments.
    const VARIANTARG& command = params->rgvarg[1];
    const VARIANTARG& args = params->rgvarg[0];
    if (V_VT(&command) != VT_BSTR || V_VT(&args) != VT_BSTR)
        return S_OK;
    if (listener_ == nullptr || !host_.BehaviorServerRuns())
        return S_OK;
    std::vector<std::string> list;
    // A command "open" with the arguments "1 2" reaches the listener as "open" and the list "1",
    // "2".
    SplitString(list, NarrowOf(V_BSTR(&args)), " ", false);
    listener_->OnFlashCommand(NarrowOf(V_BSTR(&command)), list);
    return S_OK;
}
