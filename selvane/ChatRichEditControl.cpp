/*
 * Runs a RichEdit window as a chat text control. HTML goes through a reader to a sink, which calls
 * back here to append a run, leave it selected and format that selection. Pictures are embedded as
 * OLE objects that a timer animates, and reading back joins the plain text with the objects'
 * positions. Window messages pass through a subclass procedure that replaces copy, cut and paste
 * and checks after edits whether pictures vanished. Create comes first, and DestroyWindow must
 * come before the object is deleted, since the window keeps a pointer to it.
 */
#include "selvane/ChatRichEditControl.h"

#include <algorithm>
#include <vector>

#include "outside/ombrel/OmbrelWidget.h"
#include "selvane/fragments/ChatEditSink.h"
#include "selvane/fragments/ChatFragmentWriter.h"
#include "selvane/fragments/ChatHtmlReader.h"

#include <commctrl.h>

namespace Selvane {

namespace {

const UINT_PTR kTimerId = 0;
// In milliseconds, so about ten ticks a second.
const UINT kTimerPeriod = 100;
// In characters, the size of the buffer given to the widget's GetSource.
const int kSourceCapacity = 1024;

// Gives the same memory under another type, as both are 16-bit units on Windows. The pointer holds
// only while the string lives unchanged.
const WCHAR* W(const std::u16string& text)
{
    return reinterpret_cast<const WCHAR*>(text.c_str());
}

// Copies up to the terminator; a null pointer gives an empty string.
std::u16string U(const WCHAR* text)
{
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

void CopyFace(WCHAR* to, const std::u16string& face)
{
    // The target needs room for 32 units, with the terminator at index 31 at the latest.
    size_t n = std::min<size_t>(face.size(), 31);  // a RichEdit face name holds 31 characters
    face.copy(reinterpret_cast<char16_t*>(to), n);
    to[n] = 0;
}

// Loads the animated-image server from the program's folder by full path and lets it register its
// class, once per process: never from wherever the loader's search would find a file of its name.
void RegisterOmbrel()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a failed attempt isn't repeated by later controls in this process.
    done = true;
    WCHAR path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut, and a cut path would name the wrong folder.
    if (n == 0 || n >= MAX_PATH)
        return;
    std::u16string full(reinterpret_cast<const char16_t*>(path), n);
    size_t slash = full.find_last_of(u"\\/");
    full = (slash == std::u16string::npos ? std::u16string() : full.substr(0, slash + 1)) +
           reinterpret_cast<const char16_t*>(OMBREL_SERVER_FILE);
    // Needed only while the server registers; OleUninitialize below balances it, so callers can't
    // count on OLE staying initialised through this function.
    if (FAILED(OleInitialize(nullptr)))
        return;
    // Keeps the system from showing an error box if the load fails. The mode belongs to the whole
    // process, so the old one is put back below.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    // With this flag the server's own dependencies are looked for in its folder rather than in
    // that of the program.
    HMODULE server = LoadLibraryExW(W(full), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (server) {
        typedef HRESULT(WINAPI * RegisterProc)();
        auto reg = reinterpret_cast<RegisterProc>(reinterpret_cast<void*>(GetProcAddress(server, "DllRegisterServer")));
        if (reg)
            reg();
        // Kept loaded: COM loads it again for every picture, and a Winelib module that was unloaded
        // and mapped again loses its exports.
    }
    SetErrorMode(oldMode);
    OleUninitialize();
}

// Takes null pointers, so cleanup code can call it for steps that were never reached, and a second
// call does nothing.
template <class T>
void ReleaseAndClear(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

}  // namespace

ChatRichEditControl::~ChatRichEditControl()
{
    // Only the OLE interface is let go here. The window and its subclass would live on with a
    // dangling pointer, which is why DestroyWindow has to run first.
    ReleaseAndClear(ole_);
}

int ChatRichEditControl::FindFreeControlId(HWND parent)
{
    std::vector<int> used;
    // Walks the direct children only. With ids 10001 and 10003 in use the result is 10002.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        used.push_back(GetDlgCtrlID(child));
    }
    int id = 10001;
    while (std::find(used.begin(), used.end(), id) != used.end())
        ++id;
    return id;
}

bool ChatRichEditControl::Create(HWND parent, const WCHAR* imageFolder, bool readOnly, const ChatFontSpec* font)
{
    // One object serves one window at a time; a second Create is refused until the first window is
    // gone.
    if (hwnd_ || !font)
        return false;
    current_.colour = font->colour;
    current_.size = font->size;
    // Bold is kept as a weight: above 400 counts as bold, here and in the sink, so true becomes
    // 900 and false 400.
    current_.weight = font->bold ? 900 : 400;
    WCHAR face[32];
    // Copies at most 31 characters and adds a terminator, so a face that fills the whole array
    // can't be read past its end.
    lstrcpynW(face, font->face, 32);
    current_.face = U(face);
    if (current_.face.size() > 31)
        current_.face.resize(31);
    current_.link.clear();
    // Both formats start out equal. AppendHtml hands the two to the sink, which goes back to the
    // defaults at a closing font tag.
    default_ = current_;
    readOnly_ = readOnly;

    // The RichEdit window class exists only once this library is loaded, so it must come before
    // CreateWindowExW. The static is set once: if loading fails, later calls fail too.
    static HMODULE riched = LoadLibraryW(L"RICHED20.DLL");  // kept for the life of the process
    if (!riched)
        return false;
    RECT client{};
    GetClientRect(parent, &client);
    hwnd_ = CreateWindowExW(0, L"RICHEDIT20W", L"", 0x40A0A044, 0, 0, client.right, client.bottom, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(FindFreeControlId(parent))),
                            reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (!hwnd_)
        return false;
    // The procedure and the id 1 together name this subclass, so removing it needs the same pair.
    // The window stays when this fails: Create returns false but hwnd_ is set, and DestroyWindow
    // is still needed.
    subclassed_ = SetWindowSubclass(hwnd_, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
    if (subclassed_)
        Init();

    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD;
    // RichEdit heights are in twips, 20 to a point: 10 points become 200.
    format.yHeight = current_.size * 20;
    format.crTextColor = current_.colour;
    format.dwEffects = current_.weight > 400 ? CFE_BOLD : 0;
    CopyFace(format.szFaceName, current_.face);
    SendMessageW(hwnd_, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    SendMessageW(hwnd_, EM_AUTOURLDETECT, TRUE, 0);
    SendMessageW(hwnd_, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    imageFolder_ = U(imageFolder);
    // Without a callback the ticks arrive as WM_TIMER in SubclassProc, which passes them to
    // OnTimer.
    SetTimer(hwnd_, kTimerId, kTimerPeriod, nullptr);
    RegisterOmbrel();
    return subclassed_;
}

void ChatRichEditControl::Init()
{
    windowColour_ = GetSysColor(COLOR_WINDOW);
    LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    SetWindowLongPtrW(hwnd_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(ES_AUTOHSCROLL)) | 0x52201044);
    // The noted window colour: a literal 0 here would paint the text on black.
    SendMessageW(hwnd_, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(windowColour_));
    SendMessageW(hwnd_, EM_SETEVENTMASK, 0, 0x04090003);
}

// The order matters. The timer stops before the objects go, and Clear needs both the window and
// the OLE interface, so these are let go after it. The subclass is removed before the window is
// destroyed, so WM_NCDESTROY doesn't come back here. Without a window there is nothing to do and
// the result is true.
bool ChatRichEditControl::DestroyWindow()
{
    if (!hwnd_)
        return true;
    KillTimer(hwnd_, kTimerId);
    Clear();
    ReleaseAndClear(ole_);
    if (subclassed_)
        RemoveWindowSubclass(hwnd_, SubclassProc, 1);
    subclassed_ = false;
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    ::DestroyWindow(hwnd);
    return true;
}

// Fetched on first use and cached with the one reference the message gives. Callers must not
// release it, and must expect null when there is no window or the request failed.
IRichEditOle* ChatRichEditControl::Ole()
{
    if (!ole_ && hwnd_)
        SendMessageW(hwnd_, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole_));
    return ole_;
}

LONG ChatRichEditControl::ObjectCount()
{
    IRichEditOle* ole = Ole();
    return ole ? ole->GetObjectCount() : 0;
}

int ChatRichEditControl::CharCount()
{
    // GTL_NUMCHARS asks for characters, not bytes, and 1200 is the UTF-16 code page. A paragraph
    // end counts as one, in step with the positions used for selections.
    GETTEXTLENGTHEX length{GTL_NUMCHARS, 1200};
    return static_cast<int>(SendMessageW(hwnd_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
}

int ChatRichEditControl::AppendHtml(const WCHAR* fragment)
{
    if (!hwnd_ || !fragment)
        return 0;
    // Every append repaints at once; a fragment is many appends.
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    ChatEditSink sink(*this, current_, default_, imageFolder_);
    ChatHtmlReader reader(sink);
    size_t read = reader.Read(reinterpret_cast<const char16_t*>(fragment), static_cast<size_t>(lstrlenW(fragment)));
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    // Nothing was painted while redrawing was off, so the whole window has to be marked for
    // painting.
    InvalidateRect(hwnd_, nullptr, TRUE);
    SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
    // Sets the mark AfterEdit compares with. Without it, deleting one of two newly added pictures
    // would not look like a loss.
    objects_ = ObjectCount();
    return static_cast<int>(read);
}

int ChatRichEditControl::GetTextLength()
{
    // Two bytes for each character: 5 characters give 10.
    return hwnd_ ? CharCount() * 2 : 0;
}

void ChatRichEditControl::AppendRun(const std::u16string& text)
{
    // The old length is the new run's start, so it must be read before the text goes in.
    int before = CharCount();
    CHARRANGE end{-1, -1};
    SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
    SETTEXTEX set{ST_SELECTION, 1200};
    SendMessageW(hwnd_, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set), reinterpret_cast<LPARAM>(W(text)));
    // The end is asked for instead of adding the text's size, because a CR LF pair is stored as
    // one character. With 10 characters before, "abc" selects 10 to 13 and a line break 10 to 11.
    // The selection stays, since the SetRun methods work on it.
    CHARRANGE run{before, CharCount()};
    SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&run));
}

namespace {

// Reads the selection's format, lets the callback alter it and writes it back. The mask limits the
// write to one property, so the others keep their values. The value is passed by address, which
// works because SendMessageW returns only after the change is done.
void ChangeSelectionFormat(HWND hwnd, DWORD mask, void (*change)(CHARFORMATW&, const void*), const void* value)
{
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    SendMessageW(hwnd, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    format.dwMask = mask;
    change(format, value);
    SendMessageW(hwnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

}  // namespace

void ChatRichEditControl::SetRunColour(uint32_t colour)
{
    ChangeSelectionFormat(
        hwnd_, CFM_COLOR,
        [](CHARFORMATW& f, const void* v) {
            f.crTextColor = *static_cast<const uint32_t*>(v);
            // While this flag is set, the RichEdit uses the system's text colour and ignores
            // crTextColor.
            f.dwEffects &= ~CFE_AUTOCOLOR;
        },
        &colour);
}

void ChatRichEditControl::SetRunSize(int points)
{
    ChangeSelectionFormat(
        hwnd_, CFM_SIZE, [](CHARFORMATW& f, const void* v) { f.yHeight = *static_cast<const int*>(v) * 20; }, &points);
}

void ChatRichEditControl::SetRunFace(const std::u16string& face)
{
    // An empty name would be no usable font, so the run keeps the face it has.
    if (face.empty())
        return;
    ChangeSelectionFormat(
        hwnd_, CFM_FACE,
        [](CHARFORMATW& f, const void* v) { CopyFace(f.szFaceName, *static_cast<const std::u16string*>(v)); }, &face);
}

void ChatRichEditControl::SetRunBold(bool bold)
{
    ChangeSelectionFormat(
        hwnd_, CFM_BOLD,
        [](CHARFORMATW& f, const void* v) {
            f.dwEffects = *static_cast<const bool*>(v) ? (f.dwEffects | CFE_BOLD) : (f.dwEffects & ~CFE_BOLD);
        },
        &bold);
}

void ChatRichEditControl::SetRunLink(bool link)
{
    // The underline type exists only in the larger CHARFORMAT2W, so the shared helper can't be
    // used. cbSize tells the RichEdit which of the two structures it gets.
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    SendMessageW(hwnd_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    format.dwMask = CFM_LINK | CFM_UNDERLINE | CFM_UNDERLINETYPE | CFM_STYLE;
    format.dwEffects =
        link ? (format.dwEffects | CFE_LINK | CFE_UNDERLINE) : (format.dwEffects & ~(CFE_LINK | CFE_UNDERLINE));
    format.bUnderlineType = link ? CFU_UNDERLINE : CFU_UNDERLINENONE;
    SendMessageW(hwnd_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

// Builds a picture object at the end of the text in one chain of steps, each tried only if those
// before it worked. The pointers start as null, so the shared cleanup suits a stop at any point.
// True means that the RichEdit has taken the object.
bool ChatRichEditControl::InsertImage(const std::u16string& path)
{
    CHARRANGE end{-1, -1};
    SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
    CLSID clsid;
    // Fails when the animated-image server isn't registered. Nothing has been acquired yet, so a
    // plain return is enough.
    if (FAILED(CLSIDFromProgID(OMBREL_PROGID, &clsid)))
        return false;
    IRichEditOle* ole = Ole();
    if (!ole)
        return false;
    IOleObject* object = nullptr;
    IOleClientSite* site = nullptr;
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    OmbrelWidget* widget = nullptr;
    bool inserted = false;
    BSTR folder = SysAllocString(W(imageFolder_));
    BSTR file = SysAllocString(W(path));
    if (folder && file &&
        SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                   reinterpret_cast<void**>(&object))) &&
        SUCCEEDED(ole->GetClientSite(&site)) && SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) &&
        SUCCEEDED(
            StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &storage)) &&
        SUCCEEDED(object->QueryInterface(IID_OmbrelWidget, reinterpret_cast<void**>(&widget)))) {
        // The RichEdit never hands its site to the object itself.
        object->SetClientSite(site);
        if (SUCCEEDED(widget->Init(hwnd_, folder, file))) {
            IPersistStorage* persist = nullptr;
            if (SUCCEEDED(object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist)))) {
                persist->Save(storage, FALSE);
                persist->Release();
            }
            REOBJECT reo{};
            reo.cbStruct = sizeof(reo);
            // Puts the object at the selection, which was moved to the end above.
            reo.cp = REO_CP_SELECTION;
            reo.clsid = clsid;
            reo.poleobj = object;
            reo.pstg = storage;
            reo.polesite = site;
            reo.dvaspect = DVASPECT_CONTENT;
            reo.dwFlags = REO_DYNAMICSIZE;
            inserted = SUCCEEDED(ole->InsertObject(&reo));
        }
        // The object was given the site by hand, so on failure it must be told to drop it before
        // both are released.
        if (!inserted)
            object->SetClientSite(nullptr);
    }
    // Runs after success too: an inserted object lives on the references the RichEdit holds. The
    // cached interface in ole stays, as it belongs to Ole().
    ReleaseAndClear(widget);
    ReleaseAndClear(storage);
    ReleaseAndClear(bytes);
    ReleaseAndClear(site);
    ReleaseAndClear(object);
    SysFreeString(folder);
    SysFreeString(file);
    return inserted;
}

void ChatRichEditControl::GetHtml(WCHAR* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return;
    // Set first, so the caller gets an empty string when there is no window.
    buffer[0] = 0;
    if (!hwnd_)
        return;
    int length = CharCount();
    // One more than the length, for the terminator; the zeros end the text even if the message
    // fills in nothing.
    std::vector<WCHAR> text(static_cast<size_t>(length) + 1, 0);
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(text.size() * sizeof(WCHAR));
    // The default flags don't turn line ends into CR LF. That would shift the text against the
    // picture positions, which count a line end as one.
    get.flags = GT_DEFAULT;
    get.codepage = 1200;
    SendMessageW(hwnd_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    std::u16string plain = U(text.data());

    // Pictures read back as one blank each: their places come from the objects, never the text.
    std::vector<ChatPicture> pictures;
    if (IRichEditOle* ole = Ole()) {
        LONG count = ole->GetObjectCount();
        for (LONG i = 0; i < count; ++i) {
            REOBJECT reo{};
            reo.cbStruct = sizeof(reo);
            // Only the object pointer is requested, so it is the only one to be released for each
            // entry.
            if (FAILED(ole->GetObject(i, &reo, REO_GETOBJ_POLEOBJ)) || !reo.poleobj)
                continue;
            OmbrelWidget* widget = nullptr;
            if (SUCCEEDED(reo.poleobj->QueryInterface(IID_OmbrelWidget, reinterpret_cast<void**>(&widget)))) {
                WCHAR source[kSourceCapacity] = {0};
                if (SUCCEEDED(widget->GetSource(source, kSourceCapacity)) && reo.cp >= 0) {
                    pictures.push_back(ChatPicture{static_cast<size_t>(reo.cp), U(source)});
                }
                widget->Release();
            }
            reo.poleobj->Release();
        }
    }
    std::u16string html = ChatFragmentWriter::Wrap(ChatFragmentWriter::Body(plain, pictures), current_);
    // One place is kept for the terminator: a capacity of 10 takes at most 9 characters.
    size_t n = std::min(html.size(), static_cast<size_t>(capacity - 1));
    html.copy(reinterpret_cast<char16_t*>(buffer), n);
    buffer[n] = 0;
}

// Closes the pictures first and replaces the whole text with nothing after that. The undo history
// goes as well, since undoing would try to bring the deleted pictures back.
void ChatRichEditControl::Clear()
{
    if (!hwnd_)
        return;
    if (IRichEditOle* ole = Ole()) {
        LONG count = ole->GetObjectCount();
        for (LONG i = 0; i < count; ++i) {
            REOBJECT reo{};
            reo.cbStruct = sizeof(reo);
            if (FAILED(ole->GetObject(i, &reo, REO_GETOBJ_POLEOBJ)) || !reo.poleobj)
                continue;
            if (reo.dwFlags != 0) {
                ole->InPlaceDeactivate();
                reo.poleobj->Close(OLECLOSE_NOSAVE);
            }
            reo.poleobj->Release();
        }
    }
    // From 0 to -1 selects everything, pictures included.
    CHARRANGE all{0, -1};
    SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    SETTEXTEX set{ST_SELECTION, 1200};
    SendMessageW(hwnd_, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&set), reinterpret_cast<LPARAM>(L""));
    SendMessageW(hwnd_, EM_EMPTYUNDOBUFFER, 0, 0);
    CHARRANGE start{0, 0};
    SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
    // Without this the next edit would compare with the old count and take the pictures for newly
    // deleted.
    objects_ = 0;
}

// The RichEdit paints its pictures itself (the objects' IViewObject2::Draw); the timer only moves
// animations on and repaints the places of the pictures whose frame changed.
void ChatRichEditControl::OnTimer()
{
    IRichEditOle* ole = Ole();
    if (!ole)
        return;
    LONG count = ole->GetObjectCount();
    if (count == 0)
        return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    for (LONG i = 0; i < count; ++i) {
        REOBJECT reo{};
        reo.cbStruct = sizeof(reo);
        if (FAILED(ole->GetObject(i, &reo, REO_GETOBJ_POLEOBJ)) || !reo.poleobj)
            continue;
        OmbrelWidget* widget = nullptr;
        if (SUCCEEDED(reo.poleobj->QueryInterface(IID_OmbrelWidget, reinterpret_cast<void**>(&widget)))) {
            SIZEL extent{};
            // Tested against S_OK itself, as SUCCEEDED would also let through S_FALSE and repaint
            // for it.
            if (widget->Prepare() == S_OK && SUCCEEDED(reo.poleobj->GetExtent(DVASPECT_CONTENT, &extent))) {
                HDC dc = GetDC(hwnd_);
                // The extent is in hundredths of a millimetre, 2540 to an inch, and adding half of
                // that rounds. At 96 dots an inch, 847 gives (81312 + 1270) / 2540 = 32 pixels.
                int width = (extent.cx * GetDeviceCaps(dc, LOGPIXELSX) + 1270) / 2540;
                ReleaseDC(hwnd_, dc);
                POINTL at{};
                SendMessageW(hwnd_, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), reo.cp);
                // The picture sits on its row's baseline, lower than the row top when a taller
                // thing shares the row: repaint its column from the row top down.
                RECT column{at.x, at.y, at.x + width, client.bottom};
                InvalidateRect(hwnd_, &column, FALSE);
            }
            widget->Release();
        }
        reo.poleobj->Release();
    }
}

// Copies the selection as plain text: the RichEdit's own copy of a range holding a picture loses
// everything after the first one.
void ChatRichEditControl::CopyPlainText(bool cut)
{
    CHARRANGE range{};
    SendMessageW(hwnd_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // With nothing selected the clipboard keeps what it has.
    if (range.cpMax <= range.cpMin)
        return;
    std::vector<WCHAR> text(static_cast<size_t>(range.cpMax - range.cpMin) + 1, 0);
    SendMessageW(hwnd_, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
    // The size is in bytes and includes the terminator: "ab" takes (2 + 1) * 2 = 6.
    size_t bytes = (static_cast<size_t>(lstrlenW(text.data())) + 1) * sizeof(WCHAR);
    // The window is passed so that EmptyClipboard makes it the owner; without an owner
    // SetClipboardData would fail.
    if (OpenClipboard(hwnd_)) {
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (memory) {
            memcpy(GlobalLock(memory), text.data(), bytes);
            GlobalUnlock(memory);
            // Once this succeeds the system owns the memory, so it may be freed here only after a
            // failure.
            if (!SetClipboardData(CF_UNICODETEXT, memory))
                GlobalFree(memory);
        }
        CloseClipboard();
    }
    // In a read-only control, cut acts as copy. The TRUE lets the user undo the deletion, unless
    // AfterEdit finds that a picture went with it.
    if (cut && !readOnly_)
        SendMessageW(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
}

void ChatRichEditControl::AfterEdit()
{
    // Undoing the deletion of a picture aborts inside the RichEdit: once pictures were deleted, the
    // undo history goes (text undo keeps working otherwise).
    LONG count = ObjectCount();
    // With 3 pictures before and 2 now, the history is emptied; an equal or higher count leaves it
    // alone.
    if (count < objects_)
        SendMessageW(hwnd_, EM_EMPTYUNDOBUFFER, 0, 0);
    objects_ = count;
}

// The first switch answers messages that this class replaces. The rest go to the RichEdit, and the
// second switch follows up on those that may have changed the content.
LRESULT CALLBACK ChatRichEditControl::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<ChatRichEditControl*>(data);
    switch (msg) {
    case WM_TIMER:
        // Other timer ids are passed on, since the RichEdit may run timers of its own on the same
        // window.
        if (wp == kTimerId) {
            self->OnTimer();
            return 0;
        }
        break;
    case WM_COPY: self->CopyPlainText(false); return 0;
    case WM_CUT:
        self->CopyPlainText(true);
        self->AfterEdit();
        return 0;
    case WM_PASTE:
        if (!self->readOnly_) {
            REPASTESPECIAL special{};
            // Asking for Unicode text keeps foreign formats and objects out. The call goes
            // straight to the RichEdit and skips the second switch, so AfterEdit has to be called
            // here.
            DefSubclassProc(hwnd, EM_PASTESPECIAL, CF_UNICODETEXT, reinterpret_cast<LPARAM>(&special));
            self->AfterEdit();
        }
        return 0;
    case WM_KEYDOWN: {
        // A negative state means that the key is down. The shortcuts are sent as messages to this
        // same procedure, so keyboard and menu commands take the same path and the RichEdit's own
        // handling is bypassed.
        bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
        if (ctrl && (wp == 'C' || wp == VK_INSERT))
            return SendMessageW(hwnd, WM_COPY, 0, 0);
        if ((ctrl && wp == 'X') || (shift && wp == VK_DELETE))
            return SendMessageW(hwnd, WM_CUT, 0, 0);
        if ((ctrl && wp == 'V') || (shift && wp == VK_INSERT))
            return SendMessageW(hwnd, WM_PASTE, 0, 0);
        break;
    }
    case WM_NCDESTROY:
        // Destroyed with its parent before DestroyWindow: forget the window.
        RemoveWindowSubclass(hwnd, SubclassProc, 1);
        ReleaseAndClear(self->ole_);
        self->subclassed_ = false;
        // From here on the public methods find no window: AppendHtml returns 0 and DestroyWindow
        // returns true without touching it again.
        self->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, msg, wp, lp);
    default: break;
    }
    // The RichEdit has to act first, because AfterEdit compares the number of pictures left after
    // the edit.
    LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REDO:
    case EM_REPLACESEL:
    case WM_SETTEXT: self->AfterEdit(); break;
    default: break;
    }
    return result;
}

}  // namespace Selvane
