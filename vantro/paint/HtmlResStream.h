// A byte stream over a module's resource, locked for the stream's life.
#pragma once

#include <windows.h>

#include "vantro/text/HtmlString.h"
#include "vantro/paint/HtmlStream.h"

class HtmlResStream : public HtmlStream {
public:
    HtmlResStream() = default;
    ~HtmlResStream() override;
    HtmlResStream(const HtmlResStream&) = delete;
    HtmlResStream& operator=(const HtmlResStream&) = delete;

    // Finds, loads and locks the resource; false when any step fails.
    bool Open(HMODULE module, const char* name, const char* type);

    bool Read(void* dst, int len) override { return memory_.Read(dst, len); }
    bool Skip(int len) override { return memory_.Skip(len); }
    int Tell() override { return memory_.Tell(); }
    bool Rewind() override { return memory_.Rewind(); }
    int Size() override { return memory_.Size(); }
    HtmlModuleHandle Module() override { return module_; }

private:
    void Close();

    HtmlMemStream memory_;
    HMODULE module_ = nullptr;
    HRSRC resource_ = nullptr;
    HGLOBAL loaded_ = nullptr;
};

// The text of a document resource (type 10, else 23) up to its first zero byte; false when the
// module has no such resource.
bool HtmlLoadResourceText(HMODULE module, const char* name, HtmlString& text);
