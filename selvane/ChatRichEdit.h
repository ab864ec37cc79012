// The chat text control that Selvane.dll hands out: a RichEdit 2.0 child window that takes chat
// HTML fragments in and gives its content back as one. Made by the export "Create" and freed only by
// the export "Destroy", after ChatRichEdit::DestroyWindow.
#pragma once

#include <cstdint>

#include <windows.h>

// Crosses the library boundary: the layout is fixed.
struct ChatFontSpec {
    int32_t size;     // points
    COLORREF colour;  // red in the low byte
    bool bold;
    uint8_t alignment[3];
    WCHAR face[32];  // NUL-terminated
};
static_assert(sizeof(ChatFontSpec) == 76, "ChatFontSpec layout");

class ChatRichEdit {
public:
    virtual ~ChatRichEdit() = default;
    // Creates the RichEdit child window of `parent` (covering its client area until the caller moves
    // it); imageFolder is put in front of every picture's source. True when the window was made and
    // subclassed.
    virtual bool Create(HWND parent, const WCHAR* imageFolder, bool readOnly, const ChatFontSpec* font) = 0;
    virtual bool DestroyWindow() = 0;
    // Appends a fragment of the chat HTML dialect; returns the characters read.
    virtual int AppendHtml(const WCHAR* fragment) = 0;
    // The text's length in bytes of UTF-16; a picture counts as one character.
    virtual int GetTextLength() = 0;
    // The content as one "font" element of the current format, cut to `capacity` characters with
    // the terminator.
    virtual void GetHtml(WCHAR* buffer, int capacity) = 0;
    virtual void Clear() = 0;
    virtual HWND GetHwnd() = 0;
    virtual bool Reserved() = 0;
};

typedef ChatRichEdit*(WINAPI* SelvaneCreateProc)();
typedef void(WINAPI* SelvaneDestroyProc)(ChatRichEdit*);
