/*
 * Runs tables of inputs through the checks on user names, folder names, passwords, mail addresses
 * and identity numbers. The user name and password checks report failure by throwing a text, the
 * others by returning false. Thrown turns the first kind into a string, so one comparison covers
 * both outcomes. Where an input breaks several rules, the expected text also fixes which rule is
 * tested first.
 */
#include "userdata/InputChecks.h"

#include <cstring>
#include <string>

#include "foundation/sys/SysDateTime.h"
#include "testing/gtest.h"

namespace {

// The text a check throws, or "" when it passes.
template <class Check>
std::string Thrown(Check check, const std::string& text)
{
    // Just const char* is caught here, so an exception of another type fails the test. A check
    // that returns false without throwing is reported by EXPECT_TRUE.
    try {
        EXPECT_TRUE(check(text));
    } catch (const char* message) {
        return message;
    }
    return std::string();
}

}  // namespace

TEST(InputChecks, UserNameInOrderOfItsRules)
{
    struct Case {
        std::string name;
        const char* thrown;
    };
    // Lengths count bytes, and 4 to 16 pass. "..\x" has 4, so it gets past the length rule and
    // fails on its first character. The explicit size 5 keeps the zero byte and the "d" after it
    // inside the string.
    const Case cases[] = {
        {"", "请填帐号"},
        {"abc", "用户名长度不符合规范"},
        {"abcdefghijklmnopq", "用户名长度不符合规范"},
        {"a中", "用户名长度不符合规范"},  // 3 bytes
        {"Abcd", "用户名必须用英文字母开头"},
        {"1abc", "用户名必须用英文字母开头"},
        {"..\\x", "用户名必须用英文字母开头"},
        {"_abc", "用户名必须用英文字母开头"},
        {"abc-d", "用户名使用了不合规范的字符"},
        {"ab\\..\\x", "用户名使用了不合规范的字符"},
        {"abc/..", "用户名使用了不合规范的字符"},
        {"ab中文", "用户名使用了不合规范的字符"},
        {"abc d", "用户名使用了不合规范的字符"},
        {std::string("abc\0d", 5), "用户名使用了不合规范的字符"},
        {"ab_c1", ""},
        {"aBCD_09", ""},
        {"abcdefghijklmnop", ""},  // 16
    };
    for (const Case& c : cases)
        EXPECT_EQ(Thrown(CheckUserName, c.name), c.thrown) << c.name;
}

// A folder name of an account: what the program's folders may be named after, also for accounts
// shorter than the form allows.
TEST(InputChecks, PlainFolderNames)
{
    // "con" and "lpt9" have acceptable characters and are refused as Windows device names, while
    // "NUL" and "Com1" also break the rule of a lower-case first letter. "com0" and "console" must
    // pass, so a test on the prefix alone would refuse too much.
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"pal", true},
        {"a", true},
        {"snapper_2", true},
        {"abcdefghijklmnop", true},
        {"", false},
        {"abcdefghijklmnopq", false},
        {"1abc", false},
        {"_abc", false},
        {"Abcd", false},
        {"..", false},
        {"a.b", false},
        {"a\\..\\b", false},
        {"a/../b", false},
        {"C:x", false},
        {"ab cd", false},
        {"ab\xd6\xd0", false},
        {std::string("ab\0c", 4), false},
        {"con", false},
        {"NUL", false},
        {"Com1", false},
        {"lpt9", false},
        {"com0", true},
        {"console", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFolderName(c.name), c.plain) << c.name;
}

TEST(InputChecks, PasswordInOrderOfItsRules)
{
    struct Case {
        std::string password;
        const char* thrown;
    };
    // 6 to 16 bytes pass. The literal with \x7F is split because the hex escape would otherwise
    // take in the letters "def".
    const Case cases[] = {
        {"", "密码不能为空"},
        {"12345", "密码长度不合规范"},
        {"12345678901234567", "密码长度不合规范"},
        {"abc def", "密码使用了不合规范的字符"},
        {"abc\x7F"
         "def",
         "密码使用了不合规范的字符"},
        {"密码密码", "密码使用了不合规范的字符"},  // 8 GBK bytes
        {"abcdef", ""},
        {"!~{}|\\\"'", ""},
        {"1234567890123456", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Thrown(CheckPassword, c.password), c.thrown) << c.password;
}

TEST(InputChecks, Email)
{
    // The last part of the domain has a bounded length: "co" and "museum" pass, while one letter
    // and ten letters fail. The final two inputs start with a valid address, so the whole text has
    // to match, line breaks included.
    const std::pair<const char*, bool> cases[] = {
        {"owner@pets.example.cn", true},
        {"first.last-x_y@a-b.example.museum", true},
        {"a@b.co", true},
        {"", false},
        {"owner", false},
        {"owner@pets", false},
        {".owner@pets.cn", false},
        {"owner.@pets.cn", false},
        {"owner@pets.c", false},
        {"owner@pets.abcdefghij", false},
        {"主人@pets.cn", false},
        {"owner@pets.cn ", false},
        {"owner@pets.cn\nx@y.cn", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidEmail(c.first), c.second) << c.first;
}

TEST(InputChecks, IdentityNumberFormatDateAndAge)
{
    // A fixed date keeps the age cases repeatable: on 2026-12-16 the youngest accepted birth date
    // is 2008-12-16.
    SysDateFields today;
    today.year = 2026;
    today.month = 12;
    today.day = 16;
    // The birth date follows the first six digits: 110105 19900215 3216. The 15-digit form has a
    // two-digit year taken as 19xx, so 000229 means 1900-02-29. The same 17 digits pass with 6, X
    // or x at the end, so the last character is not computed from the others.
    const std::pair<const char*, bool> cases[] = {
        {"110105199002153216", true},  // born 1990-02-15
        {"11010519900215321X", true},
        {"11010519900215321x", true},
        {"110105900215321", true},  // 15 digits: 1990-02-15
        {"", false},
        {"abc", false},
        {"1101051990021532", false},  // 16 digits
        {"11010519900215321Y", false},
        {"110105199013153216", false},  // month 13
        {"110105199000153216", false},  // month 0
        {"110105199004313216", false},  // 31 April
        {"110105199002003216", false},  // day 0
        {"110105000001013216", false},  // year 0000
        {"110105200002293216", true},   // 29 February of a leap year
        {"110105199002293216", false},  // 29 February of another year
        {"110105000229321", false},     // 1900 was no leap year
        {"110105200812163216", true},   // 18 today
        {"110105200812173216", false},  // 18 tomorrow
        {"110105200812313216", false},  // the years alone would say 18
        {"110105203001013216", false},  // not born yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidIdCardOn(c.first, &today), c.second) << c.first;
    // Without the current date nothing is valid.
    EXPECT_FALSE(IsValidIdCardOn("110105199002153216", nullptr));
    // On the real clock.
    EXPECT_TRUE(IsValidIdCard("110105199002153216"));
    // Month 13 fails whatever the clock says.
    EXPECT_FALSE(IsValidIdCard("110105199013153216"));
}
