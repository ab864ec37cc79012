// Tip texts come from a data file: their placeholders take the arguments in order and nothing else.
#include "testing/gtest.h"
#include "foundation/core/TipFormat.h"

namespace {

TEST(FormatTip, FillsPlaceholdersInOrderAndLeavesEveryOtherPercentAlone)
{
    struct Case {
        std::string format;
        std::vector<std::string> arguments;
        std::string out;
    };
    for (const Case& c : {
             Case{"", {"a"}, ""},
             Case{"no placeholder", {"a"}, "no placeholder"},
             Case{"%s adds %s", {"me", "you"}, "me adds you"},
             Case{"limit %d", {"100"}, "limit 100"},
             // More placeholders than arguments: the rest stay empty, nothing is read beyond them.
             Case{"%s %s %s %d", {"a"}, "a   "},
             // Anything else after '%' is text, a '%' at the end too.
             Case{"%n%x%%s 50%", {"a"}, "%n%x%a 50%"},
         }) {
        EXPECT_EQ(FormatTip(c.format, c.arguments), c.out) << c.format;
    }
}

}  // namespace
