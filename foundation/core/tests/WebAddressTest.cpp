/*
 * Checks which texts count as web addresses, so that file paths, commands and other schemes are
 * turned down.
 */
#include "foundation/core/WebAddress.h"

#include "testing/gtest.h"

namespace {

TEST(WebAddress, OnlyHttpAndHttpsAddressesOpen)
{
    // The scheme matches in any case, but something must follow it. A leading space or a control
    // character such as \n or \x7f also rules the text out.
    const struct {
        const char* text;
        bool web;
    } cases[] = {
        {"http://www.felbix.example/forum", true},
        {"https://example.com/pay?x=1", true},
        {"HTTPS://www.felbix.example/", true},
        {"http://", false},
        {"https://", false},
        {"file:///C:/windows/system32/calc.exe", false},
        {"C:\\windows\\notepad.exe", false},
        {"cmd.exe /c del *", false},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {" http://www.felbix.example/", false},
        {"http://exa\nmple.com", false},
        {"http://example.com/\x7f", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.text), c.web) << c.text;
}

}  // namespace
