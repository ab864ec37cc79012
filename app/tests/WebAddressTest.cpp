/*
 * Checks IsWebAddress against a table: http and https addresses with a host pass, an upper-case
 * scheme included, while a bare scheme, local paths, a command line, a leading space and empty
 * text fail.
 */
#include "app/WebAddress.h"

#include "testing/gtest.h"

namespace {

TEST(WebAddress, OnlyHttpAndHttpsAddressesOpen)
{
    const struct {
        const char* text;
        bool web;
    } cases[] = {
        {"http://www.felbix.example/forum", true},
        {"HTTPS://www.felbix.example/", true},
        {"http://", false},
        {"file:///C:/windows/system32/calc.exe", false},
        {"C:\\windows\\notepad.exe", false},
        {"cmd.exe /c del *", false},
        {" http://www.felbix.example/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.text), c.web) << c.text;
}

}  // namespace
