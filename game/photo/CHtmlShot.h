// The photo window on "selectBackground.htm": the own pet in a paper doll over a background, the
// backgrounds the pet owns (package items 515001 to 516000) paged with "prev" and "next", and
// "savepic", which saves a still picture or an animated GIF in the account's photo folder and
// shows where it went. One object serves the whole run: its background list, choice and background
// name are made with it and kept across openings (the preview shows the kept choice again, as the
// photo will have it); its window is made anew by each photo command, in that command's mode. UI
// thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "game/kit/CPaperDoll.h"
#include "game/kit/GameShell.h"
#include "petrec/ItemRecords.h"
#include "ui/CWinHtmlT.h"
#include "ui/PageElementNotify.h"

class PackageHost;
class PhotoHost;

class CHtmlShot : public CWinHtmlT<CHtmlShot> {
public:
    using Base = CWinHtmlT<CHtmlShot>;
    // The package items that are photo backgrounds: above the first, at most the last.
    static constexpr int kBackgroundsAbove = 515000;
    static constexpr int kBackgroundsLast = 516000;
    // What the user hears when no photo could be saved (no visiting pet, no folder, a failed picture).
    static constexpr const char* kNotSaved = "照片没有保存成功。";
    // The preview's background before the user chooses one, and the archives of both.
    static constexpr const char* kMark = "mark.swf";
    static constexpr const char* kMarkArchive = "SkinSWF.zip";
    static constexpr const char* kBackgroundArchive = "SkinSWFS.zip";

    // Lists the own pet's backgrounds, in package order (none without an own pet). Photos go through
    // the photo host given, backgrounds and the own pet's record come from the package source, the
    // pet's preview from the paper dolls' source (null: none).
    CHtmlShot(GameShell& shell, PhotoHost* photos, PackageHost* packages, PaperDollHost* dolls);

    BEGIN_MSG_MAP(CHtmlShot)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(kPageElementMessage, OnHtmlCommand)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    // Makes the window under the parent in the mode of a photo command ("shot", "shot2", "shotani",
    // "shotani2", "shotanismall", "shotanismall2"), not shown.
    HWND Create(HWND parent, const std::string& mode);

    // Steps through the backgrounds (+1 or -1, wrapping both ways) and shows the one chosen;
    // nothing without backgrounds.
    void SelectBackground(int step);
    // Saves the photo, opens the result window and closes this one.
    void SavePhoto();

    // How the result window of a photo shows itself (normally; tests keep the activation).
    void SetResultShow(int show) { resultShow_ = show; }

    // A drag of the window pauses the preview until the button is released.
    void OnSkinDragStart();
    void OnSkinDragEnd();

    const std::string& Mode() const { return mode_; }
    const std::vector<ItemInfo>& Backgrounds() const { return backgrounds_; }
    int BackgroundIndex() const { return index_; }
    const std::string& BackgroundName() const { return backgroundName_; }
    // Filled by the last photo saved; the file of that photo.
    const std::string& PhotoFolder() const { return photoFolder_; }
    const std::string& PhotoPath() const { return photoPath_; }
    CPaperDoll* Doll() const { return doll_.get(); }
    HWND Preview() const { return preview_; }

    void OnFinalMessage(HWND window) override;

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHtmlCommand(UINT, WPARAM, LPARAM lParam, BOOL&);
    void ListBackgrounds();
    void ClosePreview();

    GameShell& shell_;
    PhotoHost* photos_;
    PackageHost* packages_;
    PaperDollHost* dolls_;
    std::string mode_;
    std::vector<ItemInfo> backgrounds_;
    // The account the list was made for: another account's items are not this one's backgrounds.
    std::string listedFor_;
    int index_ = 0;
    std::string backgroundName_ = kMark;
    std::string photoFolder_;
    std::string photoPath_;
    std::unique_ptr<CPaperDoll> doll_;
    HWND preview_ = nullptr;
    int resultShow_ = SW_SHOWNORMAL;
};
