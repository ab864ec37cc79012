// The window of a mini-game's movie: hosts the Flash control (COleContainerWnd), plays one movie
// and hands the movie's commands (FSCommand) to a listener, while the behaviour server runs (its
// host says so).
// The mini-game window makes it a child of its own window and destroys it with that window.
#pragma once

#include <string>
#include <vector>

#include "gfx/flash/COleContainerWnd.h"
#include "outside/flash/ShockwaveFlash.h"

// Receives a movie's commands: the command text and its arguments split at blanks (GBK).
class FlashCommandHost {
public:
    virtual ~FlashCommandHost() = default;
    virtual void OnFlashCommand(const std::string& command, const std::vector<std::string>& args) = 0;
};

// What the Flash window asks of the program: whether the behaviour server runs; a movie's commands
// pass only then.
class FlashHost {
public:
    virtual bool BehaviorServerRuns() = 0;

protected:
    ~FlashHost() = default;
};

class CFlashWnd : public COleContainerWnd<ShockwaveFlashObjects::IShockwaveFlash>,
                  public ShockwaveFlashObjects::_IShockwaveFlashEvents {
public:
    // The host is not owned and outlives the window.
    explicit CFlashWnd(FlashHost& host);
    ~CFlashWnd() override;

    BOOL OnBeforeShowingContent() override;
    BOOL OnAfterShowingContent() override;

    void SetMovie(const std::u16string& path) { movie_ = path; }
    // Not owned; null drops the commands.
    void SetListener(FlashCommandHost* listener) { listener_ = listener; }
    // The control's version as it reported it, and whether the layered drawing runs in two passes.
    LONG GetFlashVersion() const { return version_; }
    bool IsTwoPass() const { return twoPass_; }

    // IUnknown, shared with the site interfaces.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // The event interface.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

private:
    void Unadvise();

    FlashHost& host_;
    std::u16string movie_;
    FlashCommandHost* listener_ = nullptr;
    IConnectionPoint* eventPoint_ = nullptr;
    DWORD cookie_ = 0;
    LONG version_ = 0;
};
