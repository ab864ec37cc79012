// The travel form of the pet centre ("旅游"): a province and a city, the player's gender and age,
// the pet's type, gender and level, sent as one travel request (reply 354) for up to ten players
// to visit. The province and city lists are the page's own: the province select "state", and
// inside "StateMap" one element per province, whose id is the province's value, holding its
// cities' options (other forms read the same lists out of the page's text). The window keeps no
// state of its own; the object lives as long as the pet centre.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "game/kit/CpetCenterSubWnd.h"
#include "game/kit/GameShell.h"
#include "net/ProtocolDispatcher.h"
#include "net/SearchCriteria.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

// The travel request's record, in the order the request sends it.
using TravelFilter = SearchCriteria;

class CHtmlTravel : public CWinHtmlT<CHtmlTravel>, public CpetCenterSubWnd, public ProtocolDispatcher::ProtocolHandle {
public:
    using Base = CWinHtmlT<CHtmlTravel>;
    // Players asked for in one request.
    static constexpr int32_t kMatches = 10;

    explicit CHtmlTravel(GameShell& shell);

    HWND CreateAsChild(HWND parent) override;

    BEGIN_MSG_MAP(CHtmlTravel)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnPageElement)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    BOOL OnBehaviorEvent(HELEMENT source, HELEMENT target, UINT cmd, UINT reason);
    bool OnProtocol(int replyId, int result) override;
    // Kept: the object lives as long as the pet centre.
    void OnFinalMessage(HWND window) override { Base::OnFinalMessage(window); }

    // By the element's "name": "ok" sends the form, "cancel" closes the window.
    void OnButtonClick(HELEMENT element);
    void SendTravel();
    // The form as the request sends it; missing fields give their fallbacks.
    TravelFilter ReadFilter() const;
    // The value of "state" / "city": an integer as decimal text, a real truncated, anything else
    // "0"; empty without the element.
    std::string GetProvince() const;
    std::string GetCity() const;
    // The number at the start of the first line of "petType"; 0 without one.
    int32_t GetPetType() const;
    // The content of the page's first element whose id is the province's value; empty without one.
    std::string GetCityOptions(const std::string& province) const;
    // The city list holds the cities of that province (none when the page has no list for it).
    void FillCities(const std::string& province);

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPageElement(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    HWND Page() const;
    std::string SelectValue(const char* id) const;

    GameShell& shell_;
};
