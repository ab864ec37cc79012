#include "game/photo/CHtmlShot.h"

#include "foundation/core/Log.h"
#include "game/kit/CenterOnOwner.h"
#include "game/kit/GameWindowSupport.h"
#include "game/kit/PackageHost.h"
#include "game/photo/CHtmlSavePic.h"
#include "game/photo/PhotoHost.h"
#include "petrec/PetInfo.h"
#include "ui/WindowClassTable.h"
#include "userdata/ScreenshotPaths.h"

namespace {

// The modes that photograph the visiting buddy's pet; the others take the own pet's row.
bool IsBuddyMode(const std::string& mode)
{
    return mode == "shot2" || mode == "shotani2";
}

bool IsAnimatedMode(const std::string& mode)
{
    return mode.compare(0, 7, "shotani") == 0;
}

std::string CurrentAccount(PhotoHost* host)
{
    return host ? host->PhotoPlaces().accountName : std::string();
}

}  // namespace

CHtmlShot::CHtmlShot(GameShell& shell, PhotoHost* photos, PackageHost* packages, PaperDollHost* dolls)
    : Base(FindWindowClass("CHtmlShot")->page), shell_(shell), photos_(photos), packages_(packages), dolls_(dolls)
{
    ListBackgrounds();
}

void CHtmlShot::ListBackgrounds()
{
    backgrounds_.clear();
    index_ = 0;
    backgroundName_ = kMark;
    listedFor_ = CurrentAccount(photos_);
    PackageHost* package = packages_;
    if (!package || !package->HasOwnPet())
        return;
    for (const PackageItem& entry : package->PackageEntries(-1, -1)) {
        ItemInfo item;
        if (entry.itemId > kBackgroundsAbove && entry.itemId <= kBackgroundsLast &&
            shell_.ItemRecord(entry.itemId, item))
            backgrounds_.push_back(item);
    }
}

HWND CHtmlShot::Create(HWND parent, const std::string& mode)
{
    mode_ = mode;
    // The list stays as it was made for the whole run, but not into another account's session.
    if (CurrentAccount(photos_) != listedFor_)
        ListBackgrounds();
    return Base::Create(parent, 0);
}

LRESULT CHtmlShot::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    const LRESULT result = Base::OnCreate(nullptr);
    HWND page = GetPageWindow() ? GetPageWindow()->m_hWnd : nullptr;
    if (page) {
        // The preview is a child of the page on the avatar area (the skin's avatar offset, less
        // where the page sits on the skin): the template raises the page over the windows it
        // owns, but a child stays above the page and moves, shows and hides with it.
        const PageSkin& skin = GetPageWindow()->Skin();
        const int left = skin.avatarX - (skin.background.IsComplete() ? skin.background.x : 0);
        const int top = skin.avatarY - (skin.background.IsComplete() ? skin.background.y : 0);
        RECT area{left, top, left + skin.avatar.width, top + skin.avatar.height};
        doll_ = std::make_unique<CPaperDoll>(dolls_);
        preview_ = doll_->Create(page, area, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        if (preview_) {
            // The pet as it is now: avatar 0 holds the copy pet selection made, which keeps the
            // clothes worn then; the own record follows every change of clothes since.
            PetInfo own;
            const PetInfo* pet =
                packages_ && packages_->OwnPetRecord(own) ? &own : static_cast<const PetInfo*>(shell_.AvatarRecord(0));
            if (pet)
                doll_->SetPet(*pet, skin.avatar.x, skin.avatar.y, false);
            // The background the photo will have: the watermark until one is chosen, then the one
            // chosen, also at a later opening.
            if (backgroundName_ == kMark || !doll_->LoadBackground(backgroundName_.c_str(), kBackgroundArchive))
                doll_->LoadBackground(kMark, kMarkArchive);
        } else {
            doll_.reset();
        }
    }
    CenterOnOwner(m_hWnd);
    return result;
}

LRESULT CHtmlShot::OnHtmlCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const auto* notify = reinterpret_cast<const PageElementNotify*>(lParam);
    if (wParam != kElementClick || !notify || notify->code != kElementClick)
        return 0;
    const std::string id = NotifiedElementId(lParam);
    if (lstrcmpiA(id.c_str(), "prev") == 0)
        SelectBackground(-1);
    else if (lstrcmpiA(id.c_str(), "next") == 0)
        SelectBackground(+1);
    else if (lstrcmpiA(id.c_str(), "savepic") == 0)
        SavePhoto();
    else if (lstrcmpiA(id.c_str(), "cancel") == 0)
        PostMessage(WM_CLOSE);
    return 0;
}

void CHtmlShot::SelectBackground(int step)
{
    const int count = static_cast<int>(backgrounds_.size());
    if (count == 0)
        return;
    index_ = ((index_ + step) % count + count) % count;
    backgroundName_ = backgrounds_[index_].texts21to25[4];
    if (doll_ && preview_)
        doll_->LoadBackground(backgroundName_.c_str(), kBackgroundArchive);
}

void CHtmlShot::SavePhoto()
{
    PhotoHost* host = photos_;
    photoFolder_.clear();
    photoPath_.clear();
    bool saved = false;
    if (host) {
        const ScreenshotPaths paths(host->PhotoPlaces());
        paths.GetScreenshotDir(photoFolder_);
        paths.MakeScreenshotPath(photoPath_);
        const bool animated = IsAnimatedMode(mode_);
        if (animated && photoPath_.size() > 4)
            photoPath_.replace(photoPath_.size() - 4, 4, ".gif");
        // Without a visiting buddy there is no row of its pet: another row's pet would be wrong.
        const int row = IsBuddyMode(mode_) ? host->PetRow(2) : 1;
        saved = !photoPath_.empty() && row > 0 && host->SavePetPicture(row, photoPath_, backgroundName_, animated);
        if (!saved)
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "CHtmlShot: no photo saved (%s, row %d)\n",
                mode_.c_str(), row);
    }
    // The result window says where the photo went: without one, the user hears that it failed.
    if (!saved)
        shell_.ShowMessage(m_hWnd, kNotSaved, "提示", 0);
    else if (CHtmlSavePic* result = CHtmlSavePic::Open(shell_, photos_, photoFolder_))
        result->ShowWindow(resultShow_);
    PostMessage(WM_CLOSE);
}

void CHtmlShot::OnSkinDragStart()
{
    if (doll_ && preview_)
        doll_->SetDrawing(false);
}

void CHtmlShot::OnSkinDragEnd()
{
    if (doll_ && preview_)
        doll_->SetDrawing(true);
}

void CHtmlShot::ClosePreview()
{
    if (preview_ && ::IsWindow(preview_))
        ::DestroyWindow(preview_);
    preview_ = nullptr;
}

void CHtmlShot::OnFinalMessage(HWND window)
{
    ClosePreview();
    doll_.reset();
    // The object is kept for the next opening.
    Base::OnFinalMessage(window);
}
