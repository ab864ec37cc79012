// The Windows-free part of painting: the pointer array, text width and line fitting over width
// tables, byte streams, picture-source name rules and bitmap-resource bytes.
#include <cstring>
#include <string>

#include "common/picture/DecodedPicture.h"
#include "testing/TempFolder.h"
#include "testing/gtest.h"
#include "vantro/paint/HtmlPictureBytes.h"
#include "vantro/paint/HtmlPictureSource.h"
#include "vantro/paint/HtmlPtrArray.h"
#include "vantro/paint/HtmlStream.h"
#include "vantro/paint/HtmlTextFit.h"
#include "vantro/paint/tests/PictureFixtures.h"

namespace {

TEST(HtmlPtrArray, GrowsByTheLibrarysStepsAndZeroesNewSlots)
{
    HtmlPtrArray a;
    int values[100];
    size_t capacities[100];
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(a.Add(&values[i]));
        capacities[i] = a.Capacity();
    }
    // Each growth seen here adds four times the step before: 4, then 16, 64 and 256, giving 4, 20,
    // 84 and 340. The capacity changes on the Add that finds the array full, so index 4, the fifth
    // pointer, is the first to see 20.
    EXPECT_EQ(capacities[0], 4u);
    EXPECT_EQ(capacities[4], 20u);
    EXPECT_EQ(capacities[20], 84u);
    EXPECT_EQ(capacities[84], 340u);
    // The storage grew several times on the way, and each pointer must have moved along unchanged.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.At(static_cast<size_t>(i)), &values[i]);

    // Shrinking keeps the storage; growing again inside it must not bring old pointers back.
    a.SetCount(10);
    EXPECT_EQ(a.Capacity(), 340u);
    // Slots 10 and 11 held &values[10] and &values[11] before the cut. They must be cleared when
    // the count grows over them again, or callers would get stale pointers.
    a.SetCount(12);
    EXPECT_EQ(a.At(10), nullptr);
    EXPECT_EQ(a.At(11), nullptr);
    EXPECT_EQ(a.At(12), nullptr);  // past the count

    // Later pointers move down one slot, so an index kept from before the call now names the next
    // element.
    a.RemoveAt(0);
    EXPECT_EQ(a.Count(), 11u);
    EXPECT_EQ(a.At(0), &values[1]);
}

// Widths of the test font: every byte 10 wide, a blank 5; the letters of "fx" lean out by 3.
HtmlCharWidths TestFont(bool withOverhangs)
{
    // The bytes from 0x80 up are 10 wide as well, so a double-byte character measures 20.
    HtmlCharWidths f;
    for (int i = 0; i < 256; ++i)
        f.widths[i] = 10;
    f.widths[' '] = 5;
    if (withOverhangs) {
        f.overhangs['f'] = 3;
        f.overhangs['x'] = 3;
    }
    // An unusual value, easy to recognise when FitTextLine hands it back as the second result.
    f.lineHeight = 17;
    return f;
}

TEST(HtmlTextFit, TextWidthAddsTheOverhangOfTheLastByteOnly)
{
    HtmlCharWidths f = TestFont(true);
    EXPECT_EQ(MeasureTextWidth(f, "", 0), 0);
    EXPECT_EQ(MeasureTextWidth(f, "abc", 0), 0);
    EXPECT_EQ(MeasureTextWidth(f, "a", 1), 10);
    EXPECT_EQ(MeasureTextWidth(f, "f", 1), 13);
    // The lean of the f lies under the a that follows, so "fa" is 10 + 10 = 20, while "af" ends in
    // the f and needs 20 + 3 = 23.
    EXPECT_EQ(MeasureTextWidth(f, "fa", 2), 20);
    EXPECT_EQ(MeasureTextWidth(f, "af", 2), 23);
    // A double-byte character is measured as its two bytes.
    EXPECT_EQ(MeasureTextWidth(f, "\xB0\xA1", 2), 20);
    // A font whose widths were never filled in: the total is 0, and the overhang must not turn
    // that into 4.
    HtmlCharWidths zero;
    zero.overhangs['a'] = 4;
    EXPECT_EQ(MeasureTextWidth(zero, "a", 1), 0);  // no overhang on nothing
}

TEST(HtmlTextFit, FitsLinesBreakingAtBlanksAndDoubleByteCharacters)
{
    struct Case {
        const char* name;
        const char* text;
        int maxWidth;
        // Takes the first word whatever its width, so that a line can advance: "abcdef gh" at 15
        // gives 60. It does not promise progress, since a CR right at the start still yields an
        // empty line.
        bool forceFirst;
        // With it, "af" at 22 keeps only the a, because 20 + 3 is over the limit. When the whole
        // text fits, the last overhang is taken off the width: 20 - 3 = 17.
        bool overhangs;
        // This can be true although the width is over the limit. In "double-byte character
        // admitted on its first byte" that byte ends at 50, within 55, so both bytes are taken and
        // the line is 60 wide.
        bool whole;     // everything up to the end was taken
        // A blank or CR that ends the line is not consumed: the cursor stays on it, and the caller
        // has to step over it.
        size_t cursor;  // where the next line starts
        int width;
    };
    // In "ab cd" at 30 the letters reach 20, the blank 25 and the c 35, which is too much, so the
    // line goes back to the blank with cursor 2 and width 20. Double-byte characters are break
    // points too: for "ab" and two of them at 45, the first ends at 40, the second would pass 45
    // with its first byte, and the line falls back to the break before the first. Without a break
    // that has width before it, the line is cut where it stopped.
    const Case cases[] = {
        {"all fits", "ab cd", 100, false, false, true, 5, 45},
        {"second word cut: back to the blank", "ab cd", 30, false, false, false, 2, 20},
        {"blank at the limit stays for the next line", "ab cd", 20, false, false, false, 2, 20},
        {"nothing fits, nothing forced", "ab cd", 0, false, false, false, 0, 0},
        {"forced first word at width 0", "ab cd", 0, true, false, false, 2, 20},
        {"forced word longer than the line", "abcdef gh", 15, true, false, false, 6, 60},
        {"word longer than the line is cut", "abcdef", 35, false, false, false, 3, 30},
        {"forced first double-byte character", "\xB0\xA1\xB0\xA2", 0, true, false, false, 2, 20},
        {"forced word ends at a double-byte character", "ab\xB0\xA1x", 0, true, false, false, 4, 40},
        // A double-byte character that does not fit sends the line back to the last break point,
        // the one before the character that did.
        {"a line stopped at a double-byte character goes back", "ab\xB0\xA1\xB0\xA2", 45, false, false, false, 2, 20},
        {"double-byte character admitted on its first byte", "ab\xB0\xA1\xB0\xA2", 55, false, false, true, 6, 60},
        {"letter glued to a double-byte character goes back before it", "ab\xB0\xA1x", 45, false, false, false, 2, 20},
        {"no break with width before it: cut where it stopped", "\xB0\xA1xy", 35, false, false, false, 3, 30},
        {"a closing mark takes the character before it along", "\xB0\xA1\xB0\xA2\xA3\xA1", 45, false, false, false, 2,
         20},
        {"a line of double-byte characters ends one before the cut", "\xB0\xA1\xB0\xA2\xB0\xA3", 45, false, false,
         false, 2, 20},
        {"a mark after the line's only character stays on the next line", "\xB0\xA1\xA3\xA1", 25, true, false, false, 2,
         20},
        {"an opening mark is an ordinary break", "\xB0\xA1\xB0\xA2\xA3\xA8", 45, false, false, false, 2, 20},
        {"CR ends the line", "ab\rcd", 100, false, false, false, 2, 20},
        {"CR right away", "\rab", 100, true, false, false, 0, 0},
        {"lone lead byte at the end", "a\xB0", 100, false, false, true, 2, 20},
        {"forced lone lead byte", "\xB0", 0, true, false, true, 1, 10},
        {"last overhang removed when all fits", "af", 100, false, true, true, 2, 17},
        {"no overhang removed after a blank", "af ", 100, false, true, true, 3, 25},
        {"overhang counts against the limit", "af", 22, false, true, false, 1, 10},
        {"back to a blank loses the overhang before it", "af xy", 40, false, true, false, 2, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlCharWidths f = TestFont(c.overhangs);
        // FitTextLine moves the pointer it is given, so each case starts with a fresh copy and the
        // text's start stays known for the offset below.
        const char* cursor = c.text;
        // No real width or height is -1, so a result that was never written is noticed.
        int result[2] = {-1, -1};
        EXPECT_EQ(FitTextLine(f, c.maxWidth, cursor, result, c.forceFirst), c.whole);
        EXPECT_EQ(static_cast<size_t>(cursor - c.text), c.cursor);
        EXPECT_EQ(result[0], c.width);
        // The line height is reported in every case, even when no byte was taken.
        EXPECT_EQ(result[1], 17);
    }
}

// Laying a text out line by line as the text layout does (a line starts with its first word
// forced and the blanks before it skipped) places every byte once and never splits a double-byte
// character, whatever the width.
TEST(HtmlTextFit, LinesCoverTheTextExactlyOnce)
{
    HtmlCharWidths f = TestFont(true);
    // The text mixes double blanks, a word longer than the widths tried, and double-byte
    // characters beside blanks, letters and punctuation. It holds no CR, at which a line could not
    // advance.
    const std::string text = "Tom \xD5\xC5\xC8\xFD likes  fish\xA3\xAC and a verylongwordwithoutbreaks \xB0\xA1.";
    // From 0 to 119 in steps of 7. At width 0 each line is just what is forced onto it.
    for (int width = 0; width <= 120; width += 7) {
        SCOPED_TRACE(width);
        const char* cursor = text.c_str();
        std::string joined;
        // The limit of 200 keeps a faulty fit from looping for ever; text left over then shows in
        // the final comparison.
        for (int line = 0; *cursor && line < 200; ++line) {
            const char* start = cursor;
            int result[2];
            // The return value is not needed, because the loop ends when the cursor reaches the
            // terminator.
            FitTextLine(f, width, cursor, result, true);
            ASSERT_GT(cursor, start) << "a line must advance";
            // A line never ends between the two bytes of a character.
            size_t end = static_cast<size_t>(cursor - text.c_str());
            // The walk has to begin at the start of the text, since a second byte can look like a
            // first one. It steps over pairs: if a line ended at 5, inside the character at 4 and
            // 5, i would go from 4 to 6 and differ.
            size_t i = 0;
            while (i < end)
                i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
            EXPECT_EQ(i, end);
            joined.append(start, cursor);
            // Blanks skipped between lines are added as well, otherwise the joined text could not
            // equal the original.
            while (*cursor == ' ')
                joined += *cursor++;
        }
        EXPECT_EQ(joined, text);
    }
}

// The same edge cases over memory and over a file.
void CheckTenByteStream(HtmlStream& s)
{
    // The stream must be newly opened and hold exactly "0123456789". The buffer starts as zeros so
    // that a byte copied by a failed read can be seen.
    char buffer[16] = {};
    EXPECT_EQ(s.Size(), 10);
    EXPECT_EQ(s.Tell(), 0);
    // A read is all or nothing: asking for 11 of 10 bytes neither copies the ten nor moves the
    // position.
    EXPECT_FALSE(s.Read(buffer, 11));
    EXPECT_EQ(s.Tell(), 0);
    EXPECT_EQ(buffer[0], 0) << "a failed read copies nothing";
    EXPECT_FALSE(s.Read(buffer, -1));
    // Zero bytes is a valid request on an open stream, while a negative count is refused.
    EXPECT_TRUE(s.Read(buffer, 0));
    EXPECT_TRUE(s.Read(buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(s.Tell(), 4);
    // Six bytes are left at position 4, so seven fail and the next read still gets all six.
    EXPECT_FALSE(s.Read(buffer, 7));
    EXPECT_EQ(s.Tell(), 4);
    EXPECT_TRUE(s.Read(buffer, 6));
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_FALSE(s.Read(buffer, 1)) << "read at the end";
    EXPECT_TRUE(s.Rewind());
    EXPECT_EQ(s.Tell(), 0);
    // Stopping exactly at the end is allowed; one byte more is not, and the position stays at 10.
    EXPECT_TRUE(s.Skip(10));
    EXPECT_FALSE(s.Skip(1));
    EXPECT_EQ(s.Tell(), 10);
    // Skipping also goes backwards: 10 - 3 = 7, where "789" begins.
    EXPECT_TRUE(s.Skip(-3));
    EXPECT_TRUE(s.Read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_FALSE(s.Skip(-11)) << "before the start";
    // 10 + 0x7FFFFFFF does not fit in an int, so the limit has to be tested without forming that
    // sum.
    EXPECT_FALSE(s.Skip(0x7FFFFFFF)) << "far past the end, no wrap-around";
    EXPECT_EQ(s.Tell(), 10);
    EXPECT_EQ(s.Module(), nullptr);
}

TEST(HtmlStream, MemoryStreamEdges)
{
    const char data[] = "0123456789";
    // The array has an eleventh byte, its terminator; the length of 10 keeps it out of the stream.
    HtmlMemStream s(data, 10);
    CheckTenByteStream(s);

    HtmlMemStream none;
    char c;
    EXPECT_FALSE(none.Rewind()) << "no data";
    EXPECT_FALSE(none.Read(&c, 1));
    EXPECT_EQ(none.Size(), 0);
    // A negative length counts as no data, even though the pointer is good.
    HtmlMemStream negative(data, -5);
    EXPECT_EQ(negative.Size(), 0);
}

// Gives the path in the form the system's file functions expect, since these tests also build
// outside Windows. WriteFile takes the plain name on either system.
std::string ProgramPath(const TempFolder& folder, const std::string& name)
{
#ifdef _WIN32
    return folder.Path() + name;
#else
    return folder.Native(name);
#endif
}

TEST(HtmlStream, FileStreamEdges)
{
    TempFolder folder;
    folder.WriteFile("ten.bin", "0123456789");
    folder.WriteFile("empty.bin", "");

    HtmlFileStream s;
    ASSERT_TRUE(s.Open(ProgramPath(folder, "ten.bin").c_str()));
    CheckTenByteStream(s);

    HtmlFileStream empty;
    // An empty file opens successfully, so a caller learns from Size or a failed read that nothing
    // is there.
    ASSERT_TRUE(empty.Open(ProgramPath(folder, "empty.bin").c_str()));
    char c;
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_FALSE(empty.Read(&c, 1));

    HtmlFileStream failing;
    EXPECT_FALSE(failing.Open(nullptr));
    EXPECT_FALSE(failing.Open(""));
    EXPECT_FALSE(failing.Open(ProgramPath(folder, "missing.bin").c_str()));
    EXPECT_FALSE(failing.IsOpen());
    // Even a read of zero bytes fails here, unlike on an open stream, because no file was ever
    // opened.
    EXPECT_FALSE(failing.Read(&c, 0));
    EXPECT_FALSE(failing.Rewind());
}

TEST(HtmlPictureSource, ResourceReferences)
{
    using namespace html_picture_source;
    EXPECT_TRUE(IsResourceReference("RES:102"));
    EXPECT_TRUE(IsResourceReference("res:x"));
    // The prefix alone is enough, in any mix of case; whether something usable follows is decided
    // later. Without the colon it is no reference.
    EXPECT_TRUE(IsResourceReference("rEs:"));
    EXPECT_FALSE(IsResourceReference("RES"));
    EXPECT_FALSE(IsResourceReference("RESX:1"));
    EXPECT_FALSE(IsResourceReference(""));
    EXPECT_FALSE(IsResourceReference(nullptr));
    EXPECT_STREQ(ResourceReference("Res:pic"), "pic");

    struct Split {
        const char* reference;
        const char* module;
        const char* name;
    };
    // The cut is at the last colon, so "a:b:c" gives "a:b" and "c". Without a colon the whole text
    // serves as both module and name, and after a closing colon the name is empty.
    const Split splits[] = {
        {"Vantro.dll:102", "Vantro.dll", "102"},
        {"a:b:c", "a:b", "c"},
        {"plain", "plain", "plain"},
        {"mod:", "mod", ""},
    };
    for (const Split& s : splits) {
        ModuleReference r = SplitModuleReference(s.reference);
        EXPECT_EQ(r.module, s.module) << s.reference;
        EXPECT_EQ(r.name, s.name) << s.reference;
    }

    struct Number {
        const char* text;
        int value;
    };
    // The whole text must be digits, and 0 means that it is no usable number, so "0" looks the
    // same as "12a". Only 16 bits are kept: 70000 - 65536 = 4464. A value too large for 32 bits
    // gives 0, not its low bits.
    const Number numbers[] = {{"102", 102}, {"70000", 70000 & 0xFFFF}, {"12a", 0}, {"", 0}, {"-5", 0}, {" 7", 0},
                              {"0", 0},     {"99999999999", 0}};
    for (const Number& n : numbers)
        EXPECT_EQ(ResourceNumber(n.text), n.value) << n.text;
}

TEST(HtmlPictureSource, OnlyTheLibrarysAndTheProgramsModulesMatch)
{
    using html_picture_source::ModuleNameMatches;
    struct Case {
        const char* reference;
        const char* module;
        bool matches;
    };
    // Case does not matter and ".dll" may be left out, but a different extension is a different
    // module. A reference with a folder in front fails even when its last part is the right name,
    // and an empty name on either side matches nothing.
    const Case cases[] = {
        {"Vantro.dll", "Vantro.dll", true},
        {"VANTRO.DLL", "vantro.dll", true},
        {"vantro", "Vantro.dll", true},
        {"vantro", "Felbix.exe", false},
        {"felbix.exe", "Felbix.exe", true},
        {"Vantro.exe", "Vantro.dll", false},
        {"user32.dll", "Vantro.dll", false},
        {"C:\\windows\\Vantro.dll", "Vantro.dll", false},
        {"..\\Vantro.dll", "Vantro.dll", false},
        {"plugins/Vantro.dll", "Vantro.dll", false},
        {"", "Vantro.dll", false},
        {"Vantro.dll", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModuleNameMatches(c.reference, c.module), c.matches) << c.reference << " / " << c.module;
}

TEST(HtmlPictureSource, FilePathsStayInsideTheBaseFolder)
{
    using html_picture_source::IsSafeRelativePath;
    struct Case {
        const char* path;
        bool safe;
    };
    // Each part between separators is judged on its own, so "a..b.png" passes while a part that is
    // ".." fails. Parts of dots and blanks such as ". ." or ".. " fail too, because Windows drops
    // trailing dots and blanks from names. A leading separator or a colon anywhere is refused,
    // which covers drives, shares and named streams.
    const Case cases[] = {
        {"pic.png", true},
        {"images\\pic.png", true},
        {"images/pic.png", true},
        {"a..b.png", true},
        {".\\pic.png", true},
        {"\xCD\xBC\xC6\xAC.png", true},
        // The second byte of this double-byte character is 0x5C, which is no separator here.
        {"\x95\x5C..\\pic.png", true},
        {"", false},
        {nullptr, false},
        {"..\\pic.png", false},
        {"images\\..\\..\\pic.png", false},
        {"images/../pic.png", false},
        {"..", false},
        {"...\\pic.png", false},
        {". .\\pic.png", false},
        {"images\\.. \\pic.png", false},
        {"\\pic.png", false},
        {"/etc/passwd", false},
        {"\\\\server\\share\\pic.png", false},
        {"C:pic.png", false},
        {"C:\\windows\\pic.png", false},
        {"pic.png:stream", false},
    };
    // The null path is replaced for the message, since writing a null char pointer to a stream is
    // undefined.
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << (c.path ? c.path : "(null)");

    using html_picture_source::FileNameOf;
    using html_picture_source::FolderOf;
    // The folder keeps its closing backslash, so folder and file name joined give the path again;
    // a bare file name has an empty folder.
    EXPECT_EQ(FolderOf("C:\\game\\Felbix.exe"), "C:\\game\\");
    EXPECT_EQ(FileNameOf("C:\\game\\Felbix.exe"), "Felbix.exe");
    EXPECT_EQ(FolderOf("Felbix.exe"), "");
    // The last 0x5C byte is the second half of a character. A plain search for the last backslash
    // would stop there and return ".exe".
    EXPECT_EQ(FileNameOf("C:\\\xD3\xCE\xCF\xB7\\\x95\x5C.exe"), "\x95\x5C.exe");
}

TEST(HtmlPictureBytes, ReadRestTakesWhatIsLeft)
{
    const char data[] = "abcdef";
    HtmlMemStream s(data, 6);
    // Moves past "ab" first, to show that reading starts at the current position and not at the
    // beginning.
    s.Skip(2);
    std::string rest;
    ASSERT_TRUE(html_picture_bytes::ReadRest(s, rest));
    EXPECT_EQ(rest, "cdef");
    // The first call used up the stream, and an empty rest counts as failure rather than as an
    // empty success.
    EXPECT_FALSE(html_picture_bytes::ReadRest(s, rest)) << "nothing left";
    HtmlMemStream none;
    EXPECT_FALSE(html_picture_bytes::ReadRest(none, rest));
}

TEST(HtmlPictureBytes, BitmapResourceBecomesABitmapFile)
{
    using namespace picture_fixtures;
    Pixels p = Opaque3x2();
    std::string bytes = MakePackedDib(p);
    // The string is changed in place: the missing file header goes in front, which makes it byte
    // for byte the file MakeBmp builds.
    ASSERT_TRUE(html_picture_bytes::PackedDibToBitmapFile(bytes));
    EXPECT_EQ(bytes, MakeBmp(p));
    DecodedPicture decoded;
    ASSERT_TRUE(DecodedPicture::Decode(bytes, decoded));
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(decoded.pixels[5], 0xFF000000u);

    // Anything that is no packed DIB is left as it was.
    const std::string others[] = {MakeBmp(p), MakePng(p, false), "", std::string("\x28\0\0\0", 4),
                                  MakePackedDib(p).replace(14, 2, std::string("\x07\x00", 2))};
    for (const std::string& other : others) {
        // The call works on its argument, so a copy is passed and then compared with the untouched
        // original.
        std::string copy = other;
        EXPECT_FALSE(html_picture_bytes::PackedDibToBitmapFile(copy));
        EXPECT_EQ(copy, other);
    }
}

}  // namespace
