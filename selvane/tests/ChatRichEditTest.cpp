/*
 * Drives the chat RichEdit control through the real Selvane.dll, inside a real parent window. The
 * library is loaded once and shared by the tests, while the fixture gives each test its own COM
 * initialisation, parent window, temporary emoticon folder and list of controls. Tests append HTML
 * and then look at the result from two sides: through the control's own methods and through plain
 * RichEdit messages to its window. Controls come from the library's Create and go back through its
 * Destroy, before their parent window is destroyed.
 */
#include <windows.h>

#include <richedit.h>

#include <string>
#include <vector>

#include "selvane/ChatRichEdit.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace {

std::u16string Wide(const std::string& narrow)
{
    // A source length of -1 makes the call include the terminator in its count, so the buffer is
    // exactly large enough and the string can be built from the bare pointer.
    int n = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, nullptr, 0);
    std::vector<WCHAR> out(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, out.data(), n);
    return std::u16string(reinterpret_cast<const char16_t*>(out.data()));
}

// The pointer is borrowed from the string and is valid only while that string lives unchanged; a
// temporary argument lasts to the end of the full call expression.
const WCHAR* W(const std::u16string& text)
{
    return reinterpret_cast<const WCHAR*>(text.c_str());
}

// The members are initialised in the order of their declaration, so module has to stay first: the
// two lookups below it use the handle.
struct Library {
    HMODULE module = LoadLibraryA("Selvane.dll");
    SelvaneCreateProc create =
        reinterpret_cast<SelvaneCreateProc>(reinterpret_cast<void*>(GetProcAddress(module, "Create")));
    SelvaneDestroyProc destroy =
        reinterpret_cast<SelvaneDestroyProc>(reinterpret_cast<void*>(GetProcAddress(module, "Destroy")));
};

Library& Selvane()
{
    // Loaded on the first call and kept for the whole process, so function pointers taken from it
    // stay valid across tests.
    static Library library;
    return library;
}

// Builds a creation font. Colours are COLORREFs, 0x00BBGGRR, so the fixture's default 0x00C80000
// is a blue that reads back in HTML as #0000c8.
ChatFontSpec Font(int size, COLORREF colour, bool bold, const char16_t* face)
{
    ChatFontSpec spec{};
    spec.size = size;
    spec.colour = colour;
    spec.bold = bold;
    std::u16string f(face);
    // copy writes no terminator; for a shorter name the zeroed spec supplies it. At most 31
    // characters are taken.
    f.copy(reinterpret_cast<char16_t*>(spec.face), 31);
    return spec;
}

class ChatRichEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        ASSERT_TRUE(Selvane().create && Selvane().destroy);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ChatRichEditTestParent";
        // The class outlives a test, so registering it again in later tests fails; the result is
        // ignored because the window creation below shows whether the class is usable.
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, wc.lpszClassName, "chat", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 420, 300,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_TRUE(parent_);
        folder_ = Wide(temp_.Path());
        // A 16 x 12 emoticon: red with a blue stripe.
        std::vector<uint32_t> argb(16 * 12, 0xFFE02020u);
        // Row 5 of the picture, the elements 80 to 95 of the array, becomes the stripe.
        for (int x = 0; x < 16; ++x)
            argb[5 * 16 + x] = 0xFF2020E0u;
        temp_.WriteFile("smile.png", felbix_test::EncodePng(16, 12, argb));
        temp_.WriteFile("wink.png", felbix_test::EncodePng(8, 8, std::vector<uint32_t>(64, 0xFF20C020u)));
    }

    void TearDown() override
    {
        // Each control loses its window first and its object second. The parent follows, as
        // destroying it earlier would take the child windows along with it.
        for (ChatRichEdit* control : controls_) {
            control->DestroyWindow();
            Selvane().destroy(control);
        }
        // TearDown also runs after a failed assertion in SetUp, when there may be no parent yet.
        if (parent_)
            DestroyWindow(parent_);
        CoUninitialize();
    }

    ChatRichEdit* Make(bool readOnly = false, ChatFontSpec font = Font(10, 0x00C80000, false, u"Tahoma"),
                       const std::u16string* folder = nullptr)
    {
        ChatRichEdit* control = Selvane().create();
        EXPECT_TRUE(control);
        if (!control)
            return nullptr;
        // Listed before its window is created, so TearDown gives the object back even when Create
        // fails.
        controls_.push_back(control);
        EXPECT_TRUE(control->Create(parent_, W(folder ? *folder : folder_), readOnly, &font));
        return control;
    }

    static std::u16string Html(ChatRichEdit* control, int capacity = 4096)
    {
        // Eight extra elements behind the capacity hold a marker value. If GetHtml writes past the
        // capacity it was told, the loop below finds a marker changed.
        std::vector<WCHAR> buffer(static_cast<size_t>(capacity) + 8, 0x7777);
        control->GetHtml(buffer.data(), capacity);
        for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0x7777);
        return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()));
    }

    // Reads the format of one character by selecting just that character, so formats of neighbours
    // cannot mix in. The selection stays there afterwards, which matters to a test that types or
    // pastes next.
    static CHARFORMAT2W FormatAt(ChatRichEdit* control, int position)
    {
        HWND edit = control->GetHwnd();
        CHARRANGE range{position, position + 1};
        SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    static std::u16string PlainText(ChatRichEdit* control)
    {
        std::vector<WCHAR> text(4096, 0);
        GETTEXTEX get{};
        // cb counts bytes, not characters; code page 1200 asks for UTF-16. In this text a picture
        // reads as one space and a paragraph break as a single \r.
        get.cb = static_cast<DWORD>(text.size() * sizeof(WCHAR));
        get.flags = GT_DEFAULT;
        get.codepage = 1200;
        SendMessageW(control->GetHwnd(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                     reinterpret_cast<LPARAM>(text.data()));
        return std::u16string(reinterpret_cast<const char16_t*>(text.data()));
    }

    TempFolder temp_;
    std::u16string folder_;
    HWND parent_ = nullptr;
    std::vector<ChatRichEdit*> controls_;
};

TEST_F(ChatRichEditTest, TwoControlsOnOneParentGetTheirOwnIds)
{
    ChatRichEdit* history = Make(true);
    ChatRichEdit* input = Make(false);
    EXPECT_EQ(GetDlgCtrlID(history->GetHwnd()), 10001);
    EXPECT_EQ(GetDlgCtrlID(input->GetHwnd()), 10002);
    EXPECT_EQ(GetParent(input->GetHwnd()), parent_);
    EXPECT_FALSE(history->Reserved());
    // The history takes no typing; the input does.
    EXPECT_TRUE(GetWindowLongW(history->GetHwnd(), GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(GetWindowLongW(input->GetHwnd(), GWL_STYLE) & ES_READONLY);
    // The background is the system's window colour, not black.
    EXPECT_EQ(SendMessageW(input->GetHwnd(), EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3)),
              static_cast<LRESULT>(GetSysColor(COLOR_WINDOW)));
}

TEST_F(ChatRichEditTest, AppendedHtmlKeepsItsFormatsAndReadsBackWithItsPictures)
{
    ChatRichEdit* history = Make(true);
    history->AppendHtml(
        L"<font color=\"#ff0000\" size=\"14\">red</font><b>bold</b><br>a<img src=\"smile.png\">b"
        L"<img src=\"wink.png\">");
    EXPECT_EQ(PlainText(history), u"redbold\ra b ");

    // Positions count characters: "red" is 0 to 2, "bold" 3 to 6, the break 7, "a" 8, the first
    // picture 9, "b" 10 and the second picture 11. That makes the 12 characters checked below.
    CHARFORMAT2W red = FormatAt(history, 0);
    EXPECT_EQ(red.crTextColor, 0x000000FFu);
    // RichEdit heights are in twips, 20 to the point, so size 14 is 280.
    EXPECT_EQ(red.yHeight, 14 * 20);
    EXPECT_FALSE(red.dwEffects & CFE_BOLD);
    CHARFORMAT2W bold = FormatAt(history, 3);
    EXPECT_EQ(bold.crTextColor, 0x00C80000u);  // back to the creation format
    EXPECT_EQ(bold.yHeight, 10 * 20);
    EXPECT_TRUE(bold.dwEffects & CFE_BOLD);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bold.szFaceName)), u"Tahoma");
    EXPECT_FALSE(FormatAt(history, 8).dwEffects & CFE_BOLD);

    // Each picture is one character wide, two bytes in the length.
    EXPECT_EQ(history->GetTextLength(), 12 * 2);
    // The HTML read back has one font element with the creation format around everything; the red
    // and bold of single runs do not appear in it, and the break comes back as \r.
    EXPECT_EQ(Html(history),
              u"<font size=\"10\" color=\"#0000c8\" weight=\"400\" face=\"Tahoma\">redbold\ra"
              u"<img src=\"smile.png\">b<img src=\"wink.png\"></font>");
}

TEST_F(ChatRichEditTest, PicturesFromOutsideTheEmoticonSetAreDropped)
{
    ChatRichEdit* history = Make(true);
    std::u16string absolute = folder_ + u"smile.png";
    // Three sources are refused: an absolute path, although that file may exist, a path that
    // climbs out with .. and a name without a file. The text around them stays.
    history->AppendHtml(W(u"x<img src=\"" + absolute + u"\">y<img src=\"..\\smile.png\">z<img src=\"missing.png\">"));
    EXPECT_EQ(PlainText(history), u"xyz");
    EXPECT_EQ(history->GetTextLength(), 6);
}

// A frame-sequence file of the animation player: opaque frames of one colour each (0xRRGGBB).
std::string Sequence(int width, int height, int frameMs, const std::vector<uint32_t>& colours)
{
    std::string out = "PFSQ";
    auto put32 = [&out](uint32_t v) {
        // Numbers are written low byte first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    put32(static_cast<uint32_t>(frameMs));
    put32(static_cast<uint32_t>(colours.size()));
    for (uint32_t colour : colours) {
        out += '\0';
        // The byte length of the frame's pixels, four bytes each: a 16 x 16 frame has 1024.
        put32(static_cast<uint32_t>(width * height * 4));
        for (int i = 0; i < width * height; ++i) {
            // The colour is given as 0xRRGGBB but stored as blue, green, red and then alpha.
            out += static_cast<char>(colour & 0xFF);
            out += static_cast<char>((colour >> 8) & 0xFF);
            out += static_cast<char>((colour >> 16) & 0xFF);
            out += '\xFF';
        }
    }
    return out;
}

TEST_F(ChatRichEditTest, AnimatedEmoticonsMoveOnTheirFrames)
{
    temp_.WriteFile("wave.seq", Sequence(16, 16, 100, {0xE02020, 0x2020E0}));
    // The pixels are read from the window itself, so it has to be visible; showing it without
    // activation leaves the focus alone.
    ShowWindow(parent_, SW_SHOWNOACTIVATE);
    ChatRichEdit* history = Make(true);
    history->AppendHtml(L"go <img src=\"wave.seq\"> on");
    ASSERT_EQ(history->GetTextLength(), 7 * 2);
    HWND edit = history->GetHwnd();
    POINTL at{};
    // The picture is character 3, after "g", "o" and the space. The position of its top left
    // corner comes back in at.
    SendMessageW(edit, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 3);
    // Whatever colour the picture shows in its column right now.
    auto shows = [&](COLORREF colour) {
        HDC dc = GetDC(edit);
        bool found = false;
        // Looks down the middle of the 16 pixel wide picture, over 40 rows, because its height
        // within the line is not known exactly.
        for (int y = at.y; y < at.y + 40 && !found; ++y)
            found = GetPixel(dc, at.x + 8, y) == colour;
        ReleaseDC(edit, dc);
        return found;
    };
    // Painting and timer messages arrive only when the thread fetches them, so the waits below
    // need this between their checks.
    auto pump = [] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    };
    const COLORREF red = RGB(0xE0, 0x20, 0x20), blue = RGB(0x20, 0x20, 0xE0);
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return shows(red); }, pump));
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return shows(blue); }, pump));
    // Red a second time shows that the sequence starts over after its last frame.
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return shows(red); }, pump));
    // The source reads back as it was given.
    std::vector<WCHAR> html(512, 0);
    history->GetHtml(html.data(), 512);
    EXPECT_NE(std::u16string(reinterpret_cast<const char16_t*>(html.data())).find(u"go <img src=\"wave.seq\"> on"),
              std::u16string::npos);
}

TEST_F(ChatRichEditTest, TheImageComponentIsRegisteredFromTheProgramsFolder)
{
    // A control is made before the registry is read, so that the check sees the state after a
    // creation.
    Make(false);
    WCHAR server[MAX_PATH] = {0};
    // RegQueryValueW takes the buffer size in bytes, not in characters.
    LONG size = sizeof(server);
    ASSERT_EQ(RegQueryValueW(HKEY_CLASSES_ROOT, L"CLSID\\{5E0B7C1A-3D2F-4B8E-9A61-0C7D4E2F8A10}\\InprocServer32",
                             server, &size),
              ERROR_SUCCESS);
    WCHAR program[MAX_PATH] = {0};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::u16string folder(reinterpret_cast<const char16_t*>(program));
    // Cuts the program's file name off and keeps the backslash, so the component's name can be
    // appended directly.
    folder.resize(folder.find_last_of(u"\\") + 1);
    std::u16string path(reinterpret_cast<const char16_t*>(server));
    // Windows paths ignore case, so the ASCII letters of both are lowered before the comparison.
    for (auto* text : {&folder, &path}) {
        for (auto& c : *text)
            c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    EXPECT_EQ(path, folder + u"ombrelu.dll");
}

TEST_F(ChatRichEditTest, HtmlOfBlankAndLineBreaksIsTheBareWord)
{
    ChatRichEdit* input = Make(false);
    // The blanks and breaks around the word are in the control but not in its HTML; a break
    // between words is kept, as the test of appended HTML shows.
    input->AppendHtml(L"&#32;<br>hello<br>&#32;");
    EXPECT_EQ(Html(input), u"<font size=\"10\" color=\"#0000c8\" weight=\"400\" face=\"Tahoma\">hello</font>");
}

TEST_F(ChatRichEditTest, LengthsOfTextAndEmptyControls)
{
    ChatRichEdit* input = Make(false);
    EXPECT_EQ(input->GetTextLength(), 0);
    input->AppendHtml(L"ab");
    // Lengths are in bytes, two per character, and each append adds to what is already there: 4,
    // then 6 with the picture, then 8 with the break.
    EXPECT_EQ(input->GetTextLength(), 4);
    input->AppendHtml(L"<img src=\"wink.png\">");
    EXPECT_EQ(input->GetTextLength(), 6);
    input->AppendHtml(L"<br>");
    EXPECT_EQ(input->GetTextLength(), 8);  // a paragraph break is one character
}

TEST_F(ChatRichEditTest, ClearEmptiesTextPicturesAndUndo)
{
    ChatRichEdit* input = Make(false);
    input->AppendHtml(L"one <img src=\"smile.png\"> two");
    input->Clear();
    EXPECT_EQ(input->GetTextLength(), 0);
    EXPECT_FALSE(SendMessageW(input->GetHwnd(), EM_CANUNDO, 0, 0));
    EXPECT_EQ(Html(input), u"<font size=\"10\" color=\"#0000c8\" weight=\"400\" face=\"Tahoma\"></font>");
    // Typing works as before.
    SendMessageW(input->GetHwnd(), WM_CHAR, 'k', 0);
    EXPECT_EQ(PlainText(input), u"k");
}

TEST_F(ChatRichEditTest, DeletingAPictureLeavesNothingToUndo)
{
    ChatRichEdit* input = Make(false);
    input->AppendHtml(L"a<img src=\"smile.png\">b");
    // Selects character 1, the picture between "a" and "b", for the Delete key to remove.
    CHARRANGE picture{1, 2};
    SendMessageW(input->GetHwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&picture));
    SendMessageW(input->GetHwnd(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(PlainText(input), u"ab");
    EXPECT_FALSE(SendMessageW(input->GetHwnd(), EM_CANUNDO, 0, 0));
    SendMessageW(input->GetHwnd(), EM_UNDO, 0, 0);  // would abort inside the RichEdit
    EXPECT_EQ(PlainText(input), u"ab");
}

TEST_F(ChatRichEditTest, CopyingARangeWithPicturesGivesAllItsText)
{
    ChatRichEdit* input = Make(false);
    input->AppendHtml(L"ab<img src=\"smile.png\">cd<img src=\"wink.png\">ef");
    // The range 0 to -1 selects the whole content.
    CHARRANGE all{0, -1};
    SendMessageW(input->GetHwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    SendMessageW(input->GetHwnd(), WM_COPY, 0, 0);
    ChatRichEdit* other = Make(false);
    SendMessageW(other->GetHwnd(), WM_PASTE, 0, 0);
    // Both pictures read as spaces here, so this checks that no text is lost around them, not that
    // the pictures themselves were pasted.
    EXPECT_EQ(PlainText(other), u"ab cd ef");
}

TEST_F(ChatRichEditTest, HtmlIsCutToTheCapacity)
{
    ChatRichEdit* input = Make(false);
    input->AppendHtml(L"hello");
    // The capacity includes the terminator: 12 leaves room for the 11 characters of <font size=
    // and 1 for an empty string.
    EXPECT_EQ(Html(input, 12), u"<font size=");
    EXPECT_EQ(Html(input, 1), u"");
}

TEST_F(ChatRichEditTest, BoldCreationFontAndLinks)
{
    ChatRichEdit* history = Make(true, Font(12, 0x00000000, true, u"Verdana"));
    history->AppendHtml(L"see <a href=\"http://example.test/\">there</a> now");
    EXPECT_TRUE(FormatAt(history, 0).dwEffects & CFE_BOLD);
    // The link look is the underline: the RichEdit's own URL detection owns the link effect and
    // takes it off text that is no address.
    EXPECT_TRUE(FormatAt(history, 4).dwEffects & CFE_UNDERLINE);
    EXPECT_FALSE(FormatAt(history, 10).dwEffects & CFE_UNDERLINE);
    // A bold creation font is written as weight 900, a normal one as 400. The 52 characters end
    // just after the first letter of the face name.
    EXPECT_EQ(Html(history).substr(0, 52), u"<font size=\"12\" color=\"#000000\" weight=\"900\" face=\"V");
}

TEST(SelvaneLibrary, DestroyIgnoresNullAndTheModuleHasNoClasses)
{
    ASSERT_TRUE(Selvane().destroy);
    Selvane().destroy(nullptr);
    typedef HRESULT(WINAPI * GetClassProc)(REFCLSID, REFIID, void**);
    auto get =
        reinterpret_cast<GetClassProc>(reinterpret_cast<void*>(GetProcAddress(Selvane().module, "DllGetClassObject")));
    ASSERT_TRUE(get);
    // Starts as a non-null value, so the check below proves that the failing call cleared it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(get(IID_IUnknown, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    // Create and Destroy by their ordinals too.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(Selvane().module, reinterpret_cast<LPCSTR>(5))),
              reinterpret_cast<void*>(Selvane().create));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(Selvane().module, reinterpret_cast<LPCSTR>(6))),
              reinterpret_cast<void*>(Selvane().destroy));
}

}  // namespace
