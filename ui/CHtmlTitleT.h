// The title window of an HTML window: a layered popup owned by the skin window that shows one
// "title" part of the page skin at its place on the skin. Dragging it drags the skin window,
// whose move brings the title and the page along.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CWindowImpl.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/MemorySurface.h"
#include "ui/SkinButton.h"
#include "ui/SkinPart.h"

template <class TOwner>
class CHtmlTitleT : public ATL::CWindowImpl<CHtmlTitleT<TOwner>, ATL::CWindow, ATL::CWinTraits<0x56000000>> {
public:
    CHtmlTitleT() = default;
    ~CHtmlTitleT() override { FreeSkin(); }
    CHtmlTitleT(const CHtmlTitleT&) = delete;
    CHtmlTitleT& operator=(const CHtmlTitleT&) = delete;

    BEGIN_MSG_MAP(CHtmlTitleT)
        MESSAGE_RANGE_HANDLER(WM_MOUSEFIRST, 0x20E, OnMouse)
        MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
    END_MSG_MAP()

    LRESULT OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        handled = SwallowKeyMenu(wParam);
        return 0;
    }

    // The title window of that part over the owner; null when the picture cannot be read or the
    // window cannot be made.
    HWND Create(TOwner* owner, const SkinPart& part)
    {
        owner_ = owner;
        dragging_ = 0;
        if (!LoadPart(part))
            return nullptr;
        const POINT origin = OwnerOrigin();
        RECT rc{origin.x + part_.x, origin.y + part_.y, origin.x + part_.x + part_.width,
                origin.y + part_.y + part_.height};
        return ATL::CWindowImpl<CHtmlTitleT<TOwner>, ATL::CWindow, ATL::CWinTraits<0x56000000>>::Create(
            owner->m_hWnd, rc, nullptr, kPopupStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_LAYERED);
    }

    // Another part of the same page in the made window: its picture at its place. False (the
    // window unchanged) when the picture cannot be read.
    bool ChangePart(const SkinPart& part)
    {
        if (!this->m_hWnd || !LoadPart(part))
            return false;
        UpdateLayered();
        return true;
    }

    // Pushes the title picture to the screen at its place on the owner.
    void UpdateLayered()
    {
        if (!picture_.dc() || !this->m_hWnd)
            return;
        const POINT origin = OwnerOrigin();
        POINT position{origin.x + part_.x, origin.y + part_.y};
        SIZE size{part_.width, part_.height};
        POINT source{0, 0};
        BLENDFUNCTION blend = SkinBlend();
        HDC dc = GetDC(this->m_hWnd);
        CallUpdateLayeredWindow(this->m_hWnd, dc, &position, &size, picture_.dc(), &source, 0, &blend, ULW_ALPHA);
        ReleaseDC(this->m_hWnd, dc);
    }

    // The part as shown: its size is the picture's.
    const SkinPart& Part() const { return part_; }

    void OnFinalMessage(HWND) override { FreeSkin(); }

private:
    // The part's picture (its pixels whole, as a skin's) into the memory DC, the previous one
    // freed; the part's size is the picture's.
    bool LoadPart(const SkinPart& part)
    {
        HBITMAP bitmap = LoadSkinBitmap(part.image);
        if (!bitmap)
            return false;
        FreeSkin();
        BITMAP info{};
        GetObjectA(bitmap, sizeof info, &info);
        part_ = part;
        part_.width = info.bmWidth;
        part_.height = info.bmHeight;
        return picture_.Adopt(owner_->SkinDC(), bitmap);
    }

    // Owners that follow their drags (the window template's) hear of this one too.
    template <class O>
    static auto NoteDrag(O* owner, bool start, int) -> decltype(owner->OnSkinDragStart(), void())
    {
        if (!owner)
            return;
        if (start)
            owner->OnSkinDragStart();
        else
            owner->OnSkinDragEnd();
    }
    template <class O>
    static void NoteDrag(O*, bool, long)
    {
    }

    POINT OwnerOrigin() const
    {
        RECT rc{};
        if (owner_)
            GetWindowRect(owner_->m_hWnd, &rc);
        return POINT{rc.left, rc.top};
    }

    void FreeSkin() { picture_.Release(); }

    // Every mouse message ends here.
    LRESULT OnMouse(UINT uMsg, WPARAM, LPARAM lParam, BOOL&)
    {
        POINT cursor{MouseX(lParam), MouseY(lParam)};
        switch (uMsg) {
        case WM_LBUTTONDOWN: {
            dragging_ = 1;
            ClientToScreen(this->m_hWnd, &cursor);
            const POINT origin = OwnerOrigin();
            dragX_ = origin.x - cursor.x;
            dragY_ = origin.y - cursor.y;
            SetCapture(this->m_hWnd);
            NoteDrag(owner_, true, 0);
            break;
        }
        case WM_MOUSEMOVE:
            if (dragging_ && owner_) {
                ClientToScreen(this->m_hWnd, &cursor);
                SetWindowPos(owner_->m_hWnd, nullptr, cursor.x + dragX_, cursor.y + dragY_, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOCOPYBITS);
            }
            break;
        case WM_LBUTTONUP:
            if (dragging_) {
                dragging_ = 0;
                ReleaseCapture();
                if (owner_) {
                    owner_->ShowPageWindow();
                    NoteDrag(owner_, false, 0);
                }
            }
            break;
        default: break;
        }
        return 0;
    }

    MemorySurface picture_;
    SkinPart part_;
    TOwner* owner_ = nullptr;
    int32_t dragging_ = 0;
    int32_t dragX_ = 0;
    int32_t dragY_ = 0;
};
