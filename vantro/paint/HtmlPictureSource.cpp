/*
 * Text rules for src values and module names, with no file or module access. The functions that
 * look for separators, colons or dots go through ForEachSingle, which steps over double-byte
 * characters so that their second byte is not mistaken for punctuation. The loader strips the
 * prefix, splits off a module, compares it with ModuleNameMatches and reads numbers with
 * ResourceNumber.
 */
#include "vantro/paint/HtmlPictureSource.h"

#include <cstring>

#include "vantro/text/HtmlText.h"

namespace html_picture_source {

namespace {

char Lower(char c)
{
    // The cast to unsigned char keeps bytes of 0x80 and above from turning negative where char is
    // signed.
    return static_cast<char>(HtmlFoldAscii(static_cast<unsigned char>(c)));
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Positions of the single-byte characters of s for which pred holds; calls f(position).
template <typename Pred, typename F>
void ForEachSingle(const std::string& s, Pred pred, F f)
{
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // A lead byte and its partner are skipped together, so in 81 5C hex the 5C is not reported
        // as a backslash. A lead byte at the very end has no partner and is tested by itself.
        if (HtmlIsLeadByte(c) && i + 1 < s.size()) {
            ++i;
            continue;
        }
        if (pred(s[i]))
            f(i);
    }
}

}  // namespace

bool IsResourceReference(const char* src)
{
    if (!src)
        return false;
    const char* res = "res:";
    // The loop stops at the first mismatch, the closing zero included, so a src shorter than four
    // characters is not read past its end.
    for (int i = 0; i < 4; ++i) {
        if (Lower(src[i]) != res[i])
            return false;
    }
    return true;
}

const char* ResourceReference(const char* src)
{
    return IsResourceReference(src) ? src + 4 : src;
}

ModuleReference SplitModuleReference(const std::string& reference)
{
    // Each hit overwrites the last, so the final colon wins: "a:b:c" gives module "a:b" and name
    // "c", and ModuleNameMatches then refuses that module for its colon.
    size_t colon = std::string::npos;
    ForEachSingle(
        reference, [](char c) { return c == ':'; }, [&](size_t i) { colon = i; });
    if (colon == std::string::npos)
        return {reference, reference};
    return {reference.substr(0, colon), reference.substr(colon + 1)};
}

int ResourceNumber(const std::string& reference)
{
    // Nine digits reach at most 999999999, which fits a 32-bit long.
    if (reference.empty() || reference.size() > 9)
        return 0;
    long v = 0;
    for (char c : reference) {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
    }
    // Keeping the low 16 bits turns 65637 into 101, and 65536 into 0, which callers read as no
    // number.
    return static_cast<int>(v & 0xFFFF);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && HtmlCompareNoCaseBytes(a.c_str(), b.c_str(), a.size()) == 0;
}

std::string FileNameOf(const std::string& path)
{
    // For "a\b\c.png" the cut ends at 4, leaving "c.png"; FolderOf cuts at the same place and
    // returns "a\b\". Without a separator the cut stays 0 and the whole path is the name.
    size_t cut = 0;
    ForEachSingle(path, IsSeparator, [&](size_t i) { cut = i + 1; });
    return path.substr(cut);
}

std::string FolderOf(const std::string& path)
{
    size_t cut = 0;
    ForEachSingle(path, IsSeparator, [&](size_t i) { cut = i + 1; });
    return path.substr(0, cut);
}

bool ModuleNameMatches(const std::string& reference, const std::string& moduleFileName)
{
    if (reference.empty() || moduleFileName.empty())
        return false;
    bool plain = true;
    ForEachSingle(
        reference, [](char c) { return IsSeparator(c) || c == ':'; }, [&](size_t) { plain = false; });
    if (!plain)
        return false;
    if (EqualNoCase(reference, moduleFileName))
        return true;
    // "viewer" matches "Viewer.dll" but not "viewer.exe", so a program module has to be named with
    // its extension.
    bool hasDot = false;
    ForEachSingle(
        reference, [](char c) { return c == '.'; }, [&](size_t) { hasDot = true; });
    return !hasDot && EqualNoCase(reference + ".dll", moduleFileName);
}

bool IsSafeRelativePath(const char* path)
{
    return path != nullptr && HtmlIsSafeRelativePath(path);
}

}  // namespace html_picture_source
