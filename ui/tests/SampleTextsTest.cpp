// Every text of the packed sample data as the program reads it: each entry with a text suffix,
// read as the program reads a text (the data manager's text resource) and decoded as the program
// decodes it (pages by the page engine, every other text from the system's code page), holds the
// same characters as its UTF-8 source under data/, and so do the loose .ini files beside the
// archives. A wrong table anywhere between the source and the program (the packer's, the system's
// code page, the page engine's choice of code page) shows as the first character that differs.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/data/ArchiveZip.h"
#include "foundation/data/CTextRes.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "foundation/sys/SysFiles.h"
#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/core/Utf.h"
#include "testing/gtest.h"

namespace {

// The suffixes the packer converts from UTF-8 to GBK.
const char* const kTextSuffixes[] = {".txt", ".ini", ".htm", ".tlk", ".emo", ".cfg", ".csv", ".npc"};

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

std::string Suffix(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || name.find('/', dot) != std::string::npos ? std::string()
                                                                                : Lower(name.substr(dot));
}

bool IsText(const std::string& name)
{
    const std::string suffix = Suffix(name);
    for (const char* s : kTextSuffixes) {
        if (suffix == s)
            return true;
    }
    return false;
}

// The folder of the host's path as the program names it, ending in '\'.
std::string ProgramFolderOf(const char* hostPath)
{
    WCHAR* dos = wine_get_dos_file_name(hostPath);
    if (!dos)
        return std::string();
    std::string out = htmlayout::U16ToAnsi(htmlayout::U16(dos));
    HeapFree(GetProcessHeap(), 0, dos);
    return out.empty() || out.back() == '\\' ? out : out + "\\";
}

bool ReadHostFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string CodePoint(char16_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer + (" '" + hl::Utf16ToUtf8(std::u16string(1, c)) + "'");
}

// Empty when both hold the same characters; else where the first difference is and what each has.
std::string FirstDifference(const std::u16string& source, const std::u16string& read)
{
    size_t at = 0;
    int line = 1, column = 1;
    while (at < source.size() && at < read.size() && source[at] == read[at]) {
        ++column;
        if (source[at] == u'\n') {
            ++line;
            column = 1;
        }
        ++at;
    }
    if (at == source.size() && at == read.size())
        return std::string();
    const std::string want = at < source.size() ? CodePoint(source[at]) : "the end";
    const std::string got = at < read.size() ? CodePoint(read[at]) : "the end";
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": the source has " + want +
           ", the program reads " + got;
}

// The characters the program reads from a text's bytes: a page as the page engine lays it out,
// any other text in the system's code page.
std::u16string Decoded(const std::string& name, const std::string& bytes)
{
    if (Suffix(name) == ".htm")
        return hl::Utf8ToUtf16(htmlayout::PageTextUtf8(bytes));
    return htmlayout::MultiByteToU16(CP_ACP, bytes);
}

void ExpectSameText(const std::string& what, const std::string& sourcePath, const std::string& bytes)
{
    std::string source;
    ASSERT_TRUE(ReadHostFile(sourcePath, source)) << what << ": no source " << sourcePath;
    if (source.size() >= 3 && source.compare(0, 3, "\xEF\xBB\xBF") == 0)
        source.erase(0, 3);
    const std::string difference = FirstDifference(hl::Utf8ToUtf16(source), Decoded(what, bytes));
    EXPECT_EQ(difference, "") << what;
}

std::vector<std::string> EntryNames(const std::string& archive)
{
    std::vector<std::string> names;
    ArchiveZip zip;
    if (!zip.Open(archive.c_str(), true, 0))
        return names;
    for (bool more = zip.FirstEntry(); more; more = zip.NextEntry()) {
        ZipEntryInfo info;
        if (zip.GetEntryInfo(&info))
            names.push_back(info.name);
    }
    return names;
}

TEST(SampleTexts, EveryTextReadsAsItsUtf8Source)
{
    ASSERT_EQ(GetACP(), 936u) << "the tests run in the Chinese code page";
    const std::string packed = ProgramFolderOf(FELBIX_SAMPLE_DATA_DIR);
    ASSERT_FALSE(packed.empty());
    std::vector<SysDirItem> archives;
    ASSERT_TRUE(ListFolder(packed, "*.zip", archives)) << packed;
    DataMgrFixture f;
    for (const SysDirItem& a : archives)
        ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, a.name)) << a.name;
    f.Start();

    bool sawPage = false;
    for (const SysDirItem& a : archives) {
        const std::string folder = a.name.substr(0, a.name.size() - 4);
        const std::vector<std::string> names = EntryNames(f.dir.Path() + "data\\" + a.name);
        EXPECT_FALSE(names.empty()) << a.name;
        for (const std::string& name : names) {
            if (!IsText(name))
                continue;
            std::string text;
            try {
                CTextRes res(a.name.c_str(), name.c_str());
                text = res.GetText();
                res.Release();
            } catch (const char*) {
                ADD_FAILURE() << a.name << ": " << name << " cannot be read";
                continue;
            }
            sawPage = sawPage || Suffix(name) == ".htm";
            ExpectSameText(a.name + ": " + name, std::string(FELBIX_SAMPLE_SOURCE_DIR "/") + folder + "/" + name, text);
        }
    }
    EXPECT_TRUE(sawPage) << "the pages of ui.zip were read";

    std::vector<SysDirItem> loose;
    ASSERT_TRUE(ListFolder(packed, "*.ini", loose));
    for (const SysDirItem& ini : loose) {
        std::string bytes;
        ASSERT_TRUE(ReadHostFile(std::string(FELBIX_SAMPLE_DATA_DIR "/") + ini.name, bytes)) << ini.name;
        ExpectSameText(ini.name, std::string(FELBIX_SAMPLE_SOURCE_DIR "/") + ini.name, bytes);
    }
    EXPECT_FALSE(loose.empty());
}

// The comparison itself: a character the wrong table turned into another is found where it is.
TEST(SampleTexts, TheFirstChangedCharacterIsNamed)
{
    EXPECT_EQ(FirstDifference(u"选择\u989c色", u"选择\u989c色"), "");
    EXPECT_EQ(FirstDifference(u"a\n选择\u989c色", u"a\n选择\u984f色"),
              u8"line 2, column 3: the source has U+989C '颜', the program reads U+984F '顏'");
    EXPECT_EQ(FirstDifference(u"ab", u"a"), "line 1, column 2: the source has U+0062 'b', the program reads the end");
    // A page that says it is GBK is read as GBK, one with the UTF-8 mark as UTF-8; other texts are
    // GBK, the system's code page.
    EXPECT_EQ(Decoded("x.htm", "<meta charset=gb2312>\xD1\xD5"), u"<meta charset=gb2312>\u989c");
    EXPECT_EQ(Decoded("x.htm", "\xEF\xBB\xBF\xE9\xA2\x9C"), u"\u989c");
    EXPECT_EQ(Decoded("x.txt", "\xD1\xD5"), u"\u989c");
}

}  // namespace
