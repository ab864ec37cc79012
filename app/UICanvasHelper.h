// The program's two icon strips, "icon.png" and "avatar.png": single rows of 24 x 24 cells,
// drawn one cell at a time.
#pragma once

#include <windows.h>

#include "gfx/server/DIBSection.h"
#include "ui/WTLUIServer.h"

class UICanvasHelper : public WTLUIServer::UICanvasHelper {
public:
    static constexpr int kCell = 24;

    UICanvasHelper();
    ~UICanvasHelper() override;
    UICanvasHelper(const UICanvasHelper&) = delete;
    UICanvasHelper& operator=(const UICanvasHelper&) = delete;

    // The live instance, or null.
    static UICanvasHelper* Instance();

    // Loads both strips from the data manager's resources; a missing image leaves its strip empty.
    // Always true.
    bool Load(HWND window, ResourceMgr* resources);
    void DrawIcon(HDC dc, const RECT* destination, int cell, bool grey) override;
    void DrawAvatar(HDC dc, const RECT* destination, int cell, bool grey) override;

    // The source rectangle of a cell.
    static RECT CellRect(int cell);

private:
    DIBSection avatars_;
    DIBSection icons_;
};
