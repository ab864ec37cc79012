// The diagnostic log: tags, levels and the sink that takes the lines instead of the console.
#include "foundation/core/Log.h"

#include "testing/LogCapture.h"
#include "testing/gtest.h"

TEST(Log, WritesTheTagPrefixBeforeTheTextAndLeadingLineEndsBeforeTheTag)
{
    // Only line ends move in front of the tag. The space in " eval" stays behind it, which gives
    // two spaces after "[TLK]". Empty text still gets its tag, while kNone adds nothing at all.
    const struct {
        LogTag tag;
        const char* text;
        const char* written;
    } cases[] = {
        {LogTag::kCpp, "Connected\n", "[CPP] Connected\n"},
        {LogTag::kTlkPk, "picked : a, b\n\n", "[TLK][PK] picked : a, b\n\n"},
        {LogTag::kTlk, " eval : f/s ", "[TLK]  eval : f/s "},
        {LogTag::kTlk, "\n\nwarning : no tlk picked\n", "\n\n[TLK] warning : no tlk picked\n"},
        {LogTag::kWordTable, "moon not found in word table\n", "[WORDTABLE] moon not found in word table\n"},
        {LogTag::kTlk, "", "[TLK] "},
        {LogTag::kNone, "skipped\n", "skipped\n"},
        {LogTag::kNone, "\n", "\n"},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        // The text goes in as an argument to "%s", so a percent sign in a case would not be read
        // as a placeholder.
        Log(LogLevel::kInfo, c.tag, ConsoleColor::kBrightCyan, "%s", c.text);
        EXPECT_EQ(capture.Text(), c.written) << c.text;
    }
}

// A record's text already includes the tag prefix, even though the tag is also passed on as a
// field of its own.
TEST(Log, TheSinkGetsLevelTagColourAndFormattedText)
{
    LogCapture capture;
    Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "cant find %s, line %i\n", "npc.txt", 7);
    const std::string longName(2000, 'x');
    Log(LogLevel::kWarning, LogTag::kIm, ConsoleColor::kBrightYellow, "%s\n", longName.c_str());
    const std::vector<LogRecord> records = capture.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].level, LogLevel::kError);
    EXPECT_EQ(records[0].tag, LogTag::kCfg);
    EXPECT_EQ(records[0].colour, ConsoleColor::kBrightRed);
    EXPECT_EQ(records[0].text, "[CFG] cant find npc.txt, line 7\n");
    // Longer than any fixed buffer: nothing is cut.
    EXPECT_EQ(records[1].text, "[IM] " + longName + "\n");
}

// Tries all sixteen pairs of threshold and level. The threshold itself is included: with kWarning
// as the least level, warnings and errors are written, and LogEnabled must agree with what Log
// really does.
TEST(Log, LinesBelowTheLeastLevelAreNotWritten)
{
    const LogLevel levels[] = {LogLevel::kDebug, LogLevel::kInfo, LogLevel::kWarning, LogLevel::kError};
    for (LogLevel least : levels) {
        LogCapture capture(least);
        std::string expected;
        for (LogLevel level : levels) {
            Log(level, LogTag::kNone, ConsoleColor::kDefault, "%d\n", static_cast<int>(level));
            EXPECT_EQ(LogEnabled(level), level >= least);
            if (level >= least)
                expected += std::to_string(static_cast<int>(level)) + "\n";
        }
        EXPECT_EQ(capture.Text(), expected) << static_cast<int>(least);
    }
}

// Captures nest like a stack. While inner lives it takes the lines and sets the level; its
// destructor hands both back to outer, which then drops the debug line and keeps the error. Take
// empties the capture, so Text gives nothing after it.
TEST(Log, TheCaptureGivesThePreviousSinkAndLevelBack)
{
    LogCapture outer(LogLevel::kWarning);
    {
        LogCapture inner(LogLevel::kDebug);
        Log(LogLevel::kDebug, LogTag::kCpp, ConsoleColor::kBrightWhite, "inner\n");
        EXPECT_EQ(inner.Take(), "[CPP] inner\n");
        EXPECT_EQ(inner.Text(), "");
    }
    EXPECT_EQ(GetLogLevel(), LogLevel::kWarning);
    Log(LogLevel::kDebug, LogTag::kCpp, ConsoleColor::kBrightWhite, "dropped\n");
    Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "outer\n");
    EXPECT_EQ(outer.Text(), "[CPP] outer\n");
}

TEST(Log, LevelNamesParse)
{
    const struct {
        const char* text;
        bool known;
        LogLevel level;
    } cases[] = {
        {"debug", true, LogLevel::kDebug}, {"info", true, LogLevel::kInfo},   {"warning", true, LogLevel::kWarning},
        {"error", true, LogLevel::kError}, {"DEBUG", false, LogLevel::kInfo}, {"", false, LogLevel::kInfo},
    };
    for (const auto& c : cases) {
        // Preset so that a failed parse can be seen to leave the caller's level unchanged. Names
        // are case-sensitive, so "DEBUG" is unknown.
        LogLevel level = LogLevel::kInfo;
        EXPECT_EQ(ParseLogLevel(c.text, level), c.known) << c.text;
        EXPECT_EQ(level, c.level) << c.text;
    }
}
