/*
 * Serves a module's resource as a byte stream and reads a document resource as text. Opening
 * finds, loads and locks the resource and attaches its bytes to the memory stream that does the
 * reading, while closing detaches them again.
 */
#include "vantro/paint/HtmlResStream.h"

#include <climits>

HtmlResStream::~HtmlResStream()
{
    Close();
}

void HtmlResStream::Close()
{
    if (loaded_)
        FreeResource(loaded_);
    loaded_ = nullptr;
    resource_ = nullptr;
    module_ = nullptr;
    memory_.Attach(nullptr, 0);
}

bool HtmlResStream::Open(HMODULE module, const char* name, const char* type)
{
    Close();
    if (!name)
        return false;
    HRSRC resource = FindResourceA(module, name, type);
    if (!resource)
        return false;
    HGLOBAL loaded = LoadResource(module, resource);
    if (!loaded)
        return false;
    const void* data = LockResource(loaded);
    DWORD size = SizeofResource(module, resource);
    // Stream offsets are int, so a size above INT_MAX is refused. The members are set after this
    // test, so a failed opening leaves the stream closed.
    if (!data || size == 0 || size > INT_MAX) {
        FreeResource(loaded);
        return false;
    }
    module_ = module;
    resource_ = resource;
    loaded_ = loaded;
    memory_.Attach(data, static_cast<int>(size));
    return true;
}

bool HtmlLoadResourceText(HMODULE module, const char* name, HtmlString& text)
{
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(10));
    if (!found)
        found = FindResourceA(module, name, MAKEINTRESOURCEA(23));
    if (!found)
        return false;
    HGLOBAL loaded = ::LoadResource(module, found);
    const DWORD size = SizeofResource(module, found);
    const auto* bytes = static_cast<const char*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes)
        return false;
    // The scan stops at the resource size too, so text without a zero byte is not read past its
    // end.
    DWORD length = 0;
    while (length < size && bytes[length] != 0)
        ++length;
    text.AssignBytes(bytes, length);
    return true;
}
