#include "app/LaunchOptions.h"

#include "testing/gtest.h"

namespace {

struct LaunchCase {
    const char* line;
    const char* user;
    const char* password;
    const char* clientType;
    bool run;
};

class LaunchOptionsTable : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchOptionsTable, FillsFieldsAndGate)
{
    const LaunchCase& c = GetParam();
    LaunchOptions options;
    ParseCommandLine(c.line, options);
    EXPECT_EQ(options.user, c.user) << c.line;
    EXPECT_EQ(options.password, c.password) << c.line;
    EXPECT_EQ(options.clientType, c.clientType) << c.line;
    EXPECT_EQ(HasRunSwitch(c.line), c.run) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, LaunchOptionsTable,
    ::testing::Values(LaunchCase{"-usr demo -pwd demo123 -clientType 2 -run", "demo", "demo123", "2", true},
                      LaunchCase{"  -usr   demo -pwd demo123\t", "", "", "1", false},
                      LaunchCase{"\t -usr  demo   -pwd demo123 -clientType 1  -run  ", "demo", "demo123", "1", true},
                      // Six and eight words keep every default; the gate still looks at every word.
                      LaunchCase{"-usr demo -pwd demo123 -clientType 2", "", "", "1", false},
                      LaunchCase{"-usr demo -pwd demo123 -clientType 2 -run extra", "", "", "1", true},
                      // "-run" only as part of a longer word, and an empty line, are refused.
                      LaunchCase{"-usr demo -pwd demo123 -clientType 2 -runx", "demo", "demo123", "2", false},
                      LaunchCase{"", "", "", "1", false},
                      // Switches are compared exactly and only at their own places, each on its own.
                      LaunchCase{"-USR demo -pwd demo123 -clientType 3 -run", "", "demo123", "3", true},
                      LaunchCase{"-pwd demo123 -usr demo -clientType 2 -run", "", "", "2", true},
                      LaunchCase{"-usr demo -pwd demo123 -clienttype 2 -run", "demo", "demo123", "1", true}));

TEST(LaunchOptions, ProcessRecordStartsAsNormalLauncherStart)
{
    EXPECT_EQ(GetLaunchOptions().clientType, "1");
    EXPECT_TRUE(GetLaunchOptions().user.empty());
}

}  // namespace
