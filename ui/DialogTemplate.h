// A dialog resource read in place: its items (by the standard and the extended template layouts)
// and the dialog units of its font.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class DialogTemplate {
public:
    // One control of the template, in dialog units.
    struct Item {
        DWORD id = 0;
        DWORD style = 0;
        short x = 0;
        short y = 0;
        short cx = 0;
        short cy = 0;
    };

    DialogTemplate() = default;

    // Finds, loads and locks the RT_DIALOG resource of the module (the program when null) and
    // reads it; false when it is missing or damaged.
    bool Load(UINT resourceId, HINSTANCE module = nullptr);
    // Reads a template in memory (kept by the caller for the life of this object).
    bool Attach(const void* data, size_t size);

    bool IsLoaded() const { return data_ != nullptr; }
    bool IsExtended() const { return extended_; }
    DWORD GetStyle() const { return style_; }
    // The dialog's own size in dialog units.
    short GetWidth() const { return cx_; }
    short GetHeight() const { return cy_; }

    int GetItemCount() const { return static_cast<int>(items_.size()); }
    const Item* GetFirstItem() const { return items_.empty() ? nullptr : &items_.front(); }
    // The item after `item`, or null after the last.
    const Item* GetNextItem(const Item* item) const;
    // The first item with that control id, or null.
    const Item* FindItem(DWORD id) const;

    // Dialog units to pixels: x by base-x / 4, y by base-y / 8.
    RECT DialogToPixels(const RECT& rect);
    // The base units, computed on first use from the template's font (or the system's).
    SIZE GetBaseUnits();

private:
    bool Parse();

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool extended_ = false;
    DWORD style_ = 0;
    short cx_ = 0;
    short cy_ = 0;
    WORD pointSize_ = 0;
    WORD weight_ = FW_NORMAL;
    BYTE italic_ = 0;
    BYTE charset_ = DEFAULT_CHARSET;
    WCHAR face_[32] = {};
    std::vector<Item> items_;
    SIZE base_ = {0, 0};
};
