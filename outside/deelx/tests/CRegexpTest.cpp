#include "outside/deelx/CRegexp.h"

#include <cctype>
#include <string>
#include <vector>

#include "testing/gtest.h"

namespace {

std::string Filter(const std::string& pattern, const std::string& text, bool* complete = nullptr)
{
    CRegexp regexp(pattern, IGNORECASE);
    return regexp.Replace(text, "^_^", complete);
}

bool Whole(const std::string& pattern, const std::string& text)
{
    CRegexp regexp(pattern);
    return regexp.MatchExact(text).IsMatched();
}

}  // namespace

TEST(CRegexp, ReplacesEveryMatchInAnyCase)
{
    struct Case {
        const char* pattern;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"坏蛋|bad", "BAD人是坏蛋, bAd!", "^_^人是^_^, ^_^!"},
        {"abc", "xabcabcx", "x^_^^_^x"},
        {"aa", "aaa", "^_^a"},        // non-overlapping, from the start
        {"坏蛋", "好人", "好人"},     // nothing to replace
        {"ｂａｄ", "ＢＡＤ", "^_^"},  // full-width letters fold too
        {"x*", "ab", "^_^a^_^b^_^"},  // empty matches keep every character
    };
    for (const Case& c : cases)
        EXPECT_EQ(Filter(c.pattern, c.text), c.expected) << c.pattern;
}

TEST(CRegexp, TrailBytesAreNeverLettersOrSyntax)
{
    // GBK characters whose second byte is 'a' (0x61), 'A' (0x41) and '\' (0x5C).
    const std::string withA = "\x81\x61";
    const std::string withUpperA = "\x81\x41";
    const std::string withBackslash = "\x81\x5C";

    EXPECT_EQ(Filter("a", "x" + withA + withUpperA + "a"), "x" + withA + withUpperA + "^_^");
    EXPECT_EQ(Filter("A", withA + withUpperA), withA + withUpperA);
    // In the pattern the 0x5C trail byte is part of its character, not an escape of 'n'.
    EXPECT_EQ(Filter(withBackslash + "n", "a" + withBackslash + "n\n"), "a^_^\n");
    // An alternation bar inside a character (0x7C is a trail byte too) splits nothing.
    const std::string withBar = "\x81\x7C";
    EXPECT_EQ(Filter(withBar, "x" + withBar + "x"), "x^_^x");
    EXPECT_FALSE(Whole(withBar, "\x81"));
}

TEST(CRegexp, BytesThatAreNoCharacterPassThroughUnchanged)
{
    // A lone lead byte, a lead byte before a byte that cannot trail, 0x80 and 0xFF.
    const std::string odd = std::string("\x81") + "\x7F" + "\x80" + "bad" + "\xFF" + "\xB0";
    EXPECT_EQ(Filter("bad", odd), std::string("\x81\x7F\x80") + "^_^" + "\xFF\xB0");
    // They are matched as themselves only.
    EXPECT_EQ(Filter("\xFF", odd), std::string("\x81\x7F\x80") + "bad^_^\xB0");
    EXPECT_EQ(Filter("\x80", std::string("\xFF")), "\xFF");
}

TEST(CRegexp, WholeTextMatch)
{
    const char* email = "^([0-9a-zA-Z]([-.\\w]*[0-9a-zA-Z])*@(([0-9a-zA-Z])+([-\\w]*[0-9a-zA-Z])*\\.)+[a-zA-Z]{2,9})$";
    struct Case {
        const char* pattern;
        const char* text;
        bool matched;
    };
    const Case cases[] = {
        {email, "pet.owner-1@mail.example.com", true},
        {email, "a@b.cn", true},
        {email, "a@b.cn\n", false},  // a final newline is not the end
        {email, "@b.cn", false},
        {email, "a@b", false},
        {email, "用户@b.cn", false},  // \w is ASCII only
        {"(^\\d{15}$)|(^\\d{17}([0-9]|X|x)$)", "110105199002153216", true},
        {"(^\\d{15}$)|(^\\d{17}([0-9]|X|x)$)", "11010519900215321x", true},
        {"(^\\d{15}$)|(^\\d{17}([0-9]|X|x)$)", "11010519900215321y", false},
        {"(^\\d{15}$)|(^\\d{17}([0-9]|X|x)$)", "１１０１０５１９９００２１５３２１６", false},
        {"abc", "abcd", false},
        {"abc|abcd", "abcd", true},  // the whole text, not just a prefix
    };
    for (const Case& c : cases)
        EXPECT_EQ(Whole(c.pattern, c.text), c.matched) << c.pattern << " / " << c.text;
}

TEST(CRegexp, InvalidPatternMatchesNothingAndReplacesNothing)
{
    CRegexp regexp;
    EXPECT_FALSE(regexp.Compile("(坏", IGNORECASE));
    EXPECT_FALSE(regexp.IsCompiled());
    EXPECT_FALSE(regexp.MatchExact("(坏").IsMatched());
    bool complete = true;
    EXPECT_EQ(regexp.Replace("(坏", "^_^", &complete), "(坏");
    EXPECT_FALSE(complete);
    // A later valid pattern replaces the failed one.
    EXPECT_TRUE(regexp.Compile("坏"));
    EXPECT_EQ(regexp.Replace("(坏", "^_^"), "(^_^");
}

TEST(CRegexp, RunawayPatternStopsAtTheLimit)
{
    const std::string text = std::string(40, 'a') + "!";
    CRegexp regexp("b|(a+)+$");
    MatchResult result = regexp.MatchExact(text);
    EXPECT_FALSE(result.IsMatched());
    EXPECT_TRUE(result.IsAborted());

    // What was found before the matcher gave up is replaced; the rest stays.
    bool complete = true;
    EXPECT_EQ(regexp.Replace("xb" + text, "^_^", &complete), "x^_^" + text);
    EXPECT_FALSE(complete);
}

namespace {

// Leftmost, then first alternative in list order: what the alternation of literal words does.
// Letters compare without case; double-byte characters are stepped over whole.
std::string ReferenceFilter(const std::vector<std::string>& words, const std::string& text)
{
    auto equalAt = [&](size_t at, const std::string& word) {
        if (at + word.size() > text.size())
            return false;
        for (size_t k = 0; k < word.size(); ++k) {
            auto a = static_cast<unsigned char>(text[at + k]);
            auto b = static_cast<unsigned char>(word[k]);
            if (a < 0x80 && b < 0x80 ? std::tolower(a) != std::tolower(b) : a != b)
                return false;
            if (a >= 0x81 && k + 1 < word.size()) {
                ++k;
                if (text[at + k] != word[k])
                    return false;
            }
        }
        return true;
    };
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const std::string* hit = nullptr;
        for (const std::string& w : words) {
            if (equalAt(i, w)) {
                hit = &w;
                break;
            }
        }
        if (hit) {
            out += "^_^";
            i += hit->size();
        } else {
            size_t width = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
            out.append(text, i, width);
            i += width;
        }
    }
    return out;
}

}  // namespace

TEST(CRegexp, BannedWordListOfThousandsOfGbkWords)
{
    // Words of two or three GB2312 characters, some with Latin letters, in a fixed order.
    std::vector<std::string> words;
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    auto hanzi = [&] {
        std::string c;
        c += static_cast<char>(0xB0 + next() % 0x27);  // 0xB0-0xD6
        c += static_cast<char>(0xA1 + next() % 0x5E);  // 0xA1-0xFE
        return c;
    };
    for (int i = 0; i < 1300; ++i) {
        std::string w = hanzi() + hanzi();
        if (i % 3 == 0)
            w += hanzi();
        if (i % 10 == 0)
            w += "Qq";
        words.push_back(w);
    }
    std::string pattern;
    for (const std::string& w : words)
        pattern += (pattern.empty() ? "" : "|") + w;

    // A chat text: banned words (some in other letter cases) among ordinary characters.
    std::string text = "开始";
    for (int i = 0; i < 200; ++i) {
        text += hanzi();
        if (i % 7 == 0)
            text += words[next() % words.size()];
        if (i % 11 == 0)
            text += "qQ abc ";
        if (i % 13 == 0)
            text += words[(i * 10) % words.size()] + "qq";
    }
    text += words.back();

    bool complete = false;
    std::string filtered = Filter(pattern, text, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(filtered, ReferenceFilter(words, text));
    EXPECT_NE(filtered.find("^_^"), std::string::npos);
    // The last word of the list is filtered like every other.
    EXPECT_EQ(filtered.substr(filtered.size() - 3), "^_^");
}
