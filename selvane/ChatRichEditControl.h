// The RichEdit side of the chat text control: window, formats of appended runs, pictures as
// embedded animated-image objects, and the content read back as chat HTML. Undoing the deletion of
// a picture aborts inside the RichEdit, so once pictures were deleted the undo history goes.
#pragma once

#include <string>

#include "selvane/ChatRichEdit.h"
#include "selvane/fragments/ChatFormat.h"

#include <richedit.h>
#include <richole.h>

namespace Selvane {

class ChatRichEditControl final : public ChatRichEdit, private ChatRunTarget {
public:
    ChatRichEditControl() = default;
    ~ChatRichEditControl() override;

    bool Create(HWND parent, const WCHAR* imageFolder, bool readOnly, const ChatFontSpec* font) override;
    bool DestroyWindow() override;
    int AppendHtml(const WCHAR* fragment) override;
    int GetTextLength() override;
    void GetHtml(WCHAR* buffer, int capacity) override;
    void Clear() override;
    HWND GetHwnd() override { return hwnd_; }
    bool Reserved() override { return false; }

    // The first control id from 10001 up that no child of `parent` has.
    static int FindFreeControlId(HWND parent);

private:
    // ChatRunTarget: a run is appended and selected, then formatted.
    void AppendRun(const std::u16string& text) override;
    void SetRunColour(uint32_t colour) override;
    void SetRunSize(int points) override;
    void SetRunFace(const std::u16string& face) override;
    void SetRunBold(bool bold) override;
    void SetRunLink(bool link) override;
    bool InsertImage(const std::u16string& path) override;

    void Init();
    void OnTimer();
    IRichEditOle* Ole();
    LONG ObjectCount();
    int CharCount();
    void CopyPlainText(bool cut);
    void AfterEdit();
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);

    HWND hwnd_ = nullptr;
    bool subclassed_ = false;
    bool readOnly_ = false;
    std::u16string imageFolder_;
    ChatFormat current_;
    ChatFormat default_;
    COLORREF windowColour_ = 0;
    IRichEditOle* ole_ = nullptr;
    LONG objects_ = 0;  // object count after the last edit, to notice deleted pictures
};

}  // namespace Selvane
