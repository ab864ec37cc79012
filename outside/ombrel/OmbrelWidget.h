// The animated-image component's own interface, as the chat text control calls it, and its class
// and interface identifiers. Include <initguid.h> before this header in exactly one source file of
// a module (after every other header there) to define the identifiers.
#pragma once

#include <windows.h>
#include <ole2.h>

// {5E0B7C1A-3D2F-4B8E-9A61-0C7D4E2F8A10}
DEFINE_GUID(CLSID_COmbrel, 0x5e0b7c1a, 0x3d2f, 0x4b8e, 0x9a, 0x61, 0x0c, 0x7d, 0x4e, 0x2f, 0x8a, 0x10);
// {5E0B7C1B-3D2F-4B8E-9A61-0C7D4E2F8A10}
DEFINE_GUID(IID_OmbrelWidget, 0x5e0b7c1b, 0x3d2f, 0x4b8e, 0x9a, 0x61, 0x0c, 0x7d, 0x4e, 0x2f, 0x8a, 0x10);

#define OMBREL_PROGID L"Ombrel.COmbrel"
#define OMBREL_SERVER_FILE L"ombrelU.dll"

struct OmbrelWidget : public IUnknown {
    // Loads the picture at imagePath (imageFolder followed by its source) for the host window.
    virtual HRESULT STDMETHODCALLTYPE Init(HWND host, BSTR imageFolder, BSTR imagePath) = 0;
    // Moves the animation on by the time gone since the last call: S_OK when the frame changed
    // (the host repaints the object), S_FALSE when it did not.
    virtual HRESULT STDMETHODCALLTYPE Prepare() = 0;
    // The picture's source: the path given to Init without the image folder in front.
    virtual HRESULT STDMETHODCALLTYPE GetSource(WCHAR* buffer, int capacity) = 0;
    // Paints the current frame into the rectangle.
    virtual HRESULT STDMETHODCALLTYPE Draw(HDC dc, int x, int y, int width, int height) = 0;
};
