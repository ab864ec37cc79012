/*
 * Turns a src value into a picture object, or null. PictureForSource asks the first host callback
 * that is set and otherwise goes on to LoadPicture, which chooses between module resources and
 * files by the prefix. Both routes fill a new HtmlImage through its Decode, and Finish then either
 * applies the key colour or releases the image. References are checked against the two allowed
 * modules or the relative path rules before a named module or file is opened.
 */
#include "vantro/paint/HtmlPictureLoader.h"

#include <string>

#include "vantro/paint/HtmlPictureSource.h"
#include "vantro/paint/HtmlResStream.h"

namespace source = html_picture_source;

namespace {

constexpr int kMissingPictureId = 102;

std::string ModuleFileName(HMODULE module)
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(module, path, sizeof(path));
    // A result that fills the buffer means the path was cut off. The empty string given instead
    // matches no module in ModuleNameMatches and makes DecodeFile give up.
    if (n == 0 || n >= sizeof(path))
        return std::string();
    return std::string(path, n);
}

// One attempt on a module: the first resource type that holds the name is decoded.
bool DecodeResource(HtmlImage& image, HMODULE module, const char* name)
{
    // The order matters: the first type under which the name opens settles the result, and a
    // failed decode does not move on to the next type.
    static const WORD types[] = {14, 10, 2, 3};  // icon group, raw data, bitmap, icon
    for (WORD type : types) {
        HtmlResStream stream;
        if (!stream.Open(module, name, MAKEINTRESOURCEA(type)))
            continue;
        stream.Rewind();
        return image.Decode(stream);
    }
    return false;
}

bool DecodeNamedOrNumbered(HtmlImage& image, HMODULE module, const std::string& reference)
{
    // A reference such as "viewer:" splits into a module and an empty name, which ends here.
    if (reference.empty())
        return false;
    if (DecodeResource(image, module, reference.c_str()))
        return true;
    // Digits are tried as a name first and as a number second, so a resource actually named "205"
    // wins over number 205.
    int number = source::ResourceNumber(reference);
    return number != 0 && DecodeResource(image, module, MAKEINTRESOURCEA(number));
}

// A module a document names is mapped only when it is this library's or the program's own,
// both loaded already: documents never make the process load a module.
HMODULE AllowedModule(const std::string& reference)
{
    // The handles compared here carry no extra reference, so the caller must not free the one it
    // gets.
    HMODULE own = HtmlLibraryModule();
    if (source::ModuleNameMatches(reference, source::FileNameOf(ModuleFileName(own))))
        return own;
    HMODULE program = GetModuleHandleA(nullptr);
    if (source::ModuleNameMatches(reference, source::FileNameOf(ModuleFileName(program))))
        return program;
    return nullptr;
}

bool DecodeResourceReference(HtmlImage& image, HMODULE resourceModule, const std::string& reference)
{
    // The whole reference is tried in the default module before it is split, so a resource whose
    // name contains a colon is found there first. Without a colon, the split gives the same text
    // as module and as name.
    HMODULE module = resourceModule ? resourceModule : GetModuleHandleA(nullptr);
    if (DecodeNamedOrNumbered(image, module, reference))
        return true;
    source::ModuleReference split = source::SplitModuleReference(reference);
    HMODULE named = AllowedModule(split.module);
    return named && DecodeNamedOrNumbered(image, named, split.name);
}

bool DecodeFile(HtmlImage& image, const char* baseDir, const char* src)
{
    // The check has to come before the join, since src is appended to the base folder unchanged.
    if (!source::IsSafeRelativePath(src))
        return false;
    std::string base = baseDir ? baseDir : "";
    if (base.empty())
        base = source::FolderOf(ModuleFileName(nullptr));
    if (base.empty())
        return false;
    // Without the separator, "C:\docs" and "a.png" would join to "C:\docsa.png".
    if (base.back() != '\\' && base.back() != '/')
        base += '\\';
    HtmlFileStream stream;
    if (!stream.Open((base + src).c_str()))
        return false;
    return image.Decode(stream);
}

// Takes over the image: a failed one is released here, so callers must not touch it afterwards.
// The key colour is applied last because SetKeyColor reaches only frames that already exist.
HtmlPicture* Finish(HtmlImage* image, bool ok, bool transparent, COLORREF key)
{
    if (!ok) {
        image->Release();
        return nullptr;
    }
    if (transparent)
        image->SetKeyColor(key);
    return image;
}

}  // namespace

HMODULE HtmlLibraryModule()
{
    // The address of this very function identifies the module that contains it, whether that is a
    // DLL or the program. The unchanged-refcount flag means that no FreeLibrary is owed.
    HMODULE module = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&HtmlLibraryModule), &module))
        return module;
    return GetModuleHandleA(nullptr);
}

HtmlPicture* LoadPicture(HMODULE resourceModule, const char* baseDir, const char* src, bool transparent, COLORREF key)
{
    if (!src || !*src)
        return nullptr;
    HtmlImage* image = new HtmlImage;
    bool ok = source::IsResourceReference(src)
                  ? DecodeResourceReference(*image, resourceModule, source::ResourceReference(src))
                  : DecodeFile(*image, baseDir, src);
    return Finish(image, ok, transparent, key);
}

HtmlPicture* PictureForSource(const HtmlDefaults& defaults, HMODULE resourceModule, const char* baseDir,
                              const char* src, bool transparent, COLORREF key)
{
    // Only null is refused here; an empty src still reaches the callbacks, and LoadPicture turns
    // it down later.
    if (!src)
        return nullptr;
    // Only one callback is asked: when imageCallback is set and returns null, the other two are
    // skipped and LoadPicture is next. Its picture is returned without applying the key colour.
    if (defaults.imageCallback) {
        if (HtmlPicture* picture = defaults.imageCallback(src, defaults.userValue))
            return picture;
    } else if (defaults.bitmapCallback) {
        if (HBITMAP bitmap = defaults.bitmapCallback(src, defaults.userValue)) {
            HtmlImage* image = new HtmlImage;
            // The frame is a copy, so the callback's bitmap is not deleted here.
            image->AddBitmapFrame(bitmap);
            return Finish(image, image->FrameCount() > 0, transparent, key);
        }
    } else if (defaults.globalCallback) {
        if (HGLOBAL block = defaults.globalCallback(src, defaults.userValue)) {
            HtmlImage* image = new HtmlImage;
            bool ok = false;
            if (const void* bytes = GlobalLock(block)) {
                SIZE_T size = GlobalSize(block);
                // A block larger than an int can count is passed with size 0.
                HtmlMemStream stream(bytes, size > 0x7FFFFFFF ? 0 : static_cast<int>(size));
                // Decoding has to finish before the unlock, because the pointer holds only while
                // the block is locked.
                ok = image->Decode(stream);
                GlobalUnlock(block);
            }
            // This stands outside the lock test so that the block is freed even when locking or
            // decoding fails.
            GlobalFree(block);
            if (HtmlPicture* picture = Finish(image, ok, transparent, key))
                return picture;
        }
    }
    return LoadPicture(resourceModule, baseDir, src, transparent, key);
}

bool LoadMissingPicture(HtmlImage& image)
{
    HtmlResStream stream;
    // If the resource does not open, image keeps the frames it had; if decoding fails, it has
    // none.
    if (!stream.Open(HtmlLibraryModule(), MAKEINTRESOURCEA(kMissingPictureId), MAKEINTRESOURCEA(10)))
        return false;
    return image.Decode(stream);
}
