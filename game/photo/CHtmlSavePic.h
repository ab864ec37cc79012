// The result window of a photo on "savingOK.htm": tells the user in which folder the photo went
// and, on "opendir", opens that folder. Made without owner for one photo; any click closes it and
// the object goes with its window. UI thread only.
#pragma once

#include <windows.h>

#include <string>

#include "game/kit/GameShell.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class PhotoHost;

class CHtmlSavePic : public CWinHtmlT<CHtmlSavePic> {
public:
    using Base = CWinHtmlT<CHtmlSavePic>;

    // The folder opens through the photo host given (null: it does not).
    CHtmlSavePic(GameShell& shell, PhotoHost* photos, std::string folder);
    ~CHtmlSavePic() override;

    // The result window made last while it is still there; null otherwise.
    static CHtmlSavePic* Latest();

    // A new result window for the photo folder, made (not shown); null when it could not be made.
    static CHtmlSavePic* Open(GameShell& shell, PhotoHost* photos, const std::string& folder);

    BEGIN_MSG_MAP(CHtmlSavePic)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Opens the current account's own photo folder through the shell, and nothing else: an
    // account name that is no plain folder name, or a folder that is not there, gets a notice.
    // True when the folder was opened.
    bool OpenPhotoFolder();

    const std::string& Folder() const { return folder_; }
    void OnFinalMessage(HWND window) override { DeleteOnFinalMessage(window); }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&);

    GameShell& shell_;
    PhotoHost* photos_;
    std::string folder_;
};
