// The fuzzy-logic kit: the memory stream it reads, the FCL dialect of the models, evaluation by
// child, and models it refuses.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "outside/ffll/CMemFileStream.h"
#include "outside/ffll/FclDialect.h"
#include "outside/ffll/FfllApi.h"
#include "testing/gtest.h"

namespace {

// Two inputs over point-list terms, an output of singletons by weighted average. At
// BehInterval 90 and emotion 1: short 0.5, long 0.25, calm 0.5, lively 0.5, so low fires at 0.5,
// high at min(0.25, 0.5) and medium at min(0.25, 0.5): (0.5*10 + 0.25*50 + 0.25*95) / 1 = 41.25.
const char kModel[] =
    "FUNCTION_BLOCK pet\n"
    "VAR_INPUT\n"
    "    BehInterval : REAL;\n"
    "    emotion : REAL;\n"
    "END_VAR\n"
    "VAR_OUTPUT\n"
    "    BehPoss : REAL;\n"
    "END_VAR\n"
    "FUZZIFY BehInterval\n"
    "    TERM short := (0, 1) (60, 1) (120, 0);\n"
    "    TERM long := (60, 0) (180, 1) (600, 1);\n"
    "END_FUZZIFY\n"
    "FUZZIFY emotion\n"
    "    TERM calm := (0, 1) (2, 0);\n"
    "    TERM lively := (0, 0) (2, 1) (4, 1);\n"
    "END_FUZZIFY\n"
    "DEFUZZIFY BehPoss\n"
    "    RANGE := (0 .. 100);\n"
    "    TERM low := 10;\n"
    "    TERM medium := 50;\n"
    "    TERM high := 95;\n"
    "    METHOD : COGS;\n"
    "    ACCU : MAX;\n"
    "END_DEFUZZIFY\n"
    "RULEBLOCK rules\n"
    "    AND : MIN;\n"
    "    ACT : MIN;\n"
    "    RULE 1 : IF BehInterval IS short THEN BehPoss IS low;\n"
    "    RULE 2 : IF BehInterval IS long AND emotion IS lively THEN BehPoss IS high;\n"
    "    RULE 3 : IF BehInterval IS long AND emotion IS calm THEN BehPoss IS medium;\n"
    "END_RULEBLOCK\n"
    "END_FUNCTION_BLOCK\n";

// The narrowing cast keeps only the low byte, which is enough for ASCII names. A null pointer
// gives "", so a missing name shows up as a failed comparison.
std::string Narrow(const char16_t* wide)
{
    std::string out;
    for (; wide && *wide; ++wide)
        out += static_cast<char>(*wide);
    return out;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    // The next search starts after the inserted text, so a replacement that holds the searched
    // text, as "END_VAR" with blanks appended does, is not replaced again without end. The
    // searched text must not be empty, or each position would match.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A model loaded from the text, closed at the end of the test.
class Loaded {
public:
    // The model index is made before the load and closed whatever the result, so a refused text
    // can still be queried by index. The stream may go at the end of the constructor because the
    // load has read all it needs by then.
    explicit Loaded(const std::string& text) : model(ffll_new_model())
    {
        CMemFileStream stream(text.data(), static_cast<int>(text.size()));
        result = ffll_load_fcl_stream(model, &stream);
    }
    ~Loaded() { ffll_close_model(model); }

    // Inputs are numbered in VAR_INPUT order: 0 is BehInterval, 1 is emotion. Each call makes a
    // new child, so no inputs carry over from an earlier evaluation; the children pile up until
    // the model is closed.
    double Evaluate(double interval, double emotion)
    {
        const int child = ffll_new_child(model);
        EXPECT_EQ(ffll_set_value(model, child, 0, interval), 0);
        EXPECT_EQ(ffll_set_value(model, child, 1, emotion), 0);
        return ffll_get_output_value(model, child);
    }

    int model;
    int result;
};

}  // namespace

// The text is a line of 16 characters, a line that ends in "\r\n", and a last line without an end.
// Line and word reads are mixed to show that they share one cursor.
TEST(MemFileStream, ReadsLinesAndWords)
{
    const std::string text = "0123456789abcdef\nshort\r\n  two words\tend";
    CMemFileStream stream(text.data(), static_cast<int>(text.size()));
    char buffer[16];
    // Sixteen characters do not fit a buffer of sixteen: refused, cursor unmoved.
    EXPECT_FALSE(stream.ReadLine(buffer, 16));
    char wide[17];
    ASSERT_TRUE(stream.ReadLine(wide, 17));
    EXPECT_STREQ(wide, "0123456789abcdef");
    ASSERT_TRUE(stream.ReadLine(buffer, 16));
    EXPECT_STREQ(buffer, "short\r");
    std::string word;
    EXPECT_TRUE(stream.ReadWord(word));
    EXPECT_EQ(word, "two");
    EXPECT_TRUE(stream.ReadWord(word));
    EXPECT_EQ(word, "words");
    // The last line has no "\n": it comes whole.
    ASSERT_TRUE(stream.ReadLine(buffer, 16));
    EXPECT_STREQ(buffer, "\tend");
    EXPECT_TRUE(stream.AtEnd());
    // At the end the call still succeeds and clears what the last one left in the word.
    EXPECT_TRUE(stream.ReadWord(word));
    EXPECT_EQ(word, "");

    // Offset 17 is just past the first line: 16 characters and its "\n".
    stream.Seek(17);
    EXPECT_TRUE(stream.ReadWord(word));
    EXPECT_EQ(word, "short");
    stream.Seek(1000);
    EXPECT_TRUE(stream.AtEnd());

    CMemFileStream empty(nullptr, 5);
    EXPECT_TRUE(empty.AtEnd());
    EXPECT_EQ(empty.Length(), 0);
}

TEST(MemFileStream, KeepsItsOwnCopy)
{
    std::string text = "abc";
    CMemFileStream stream(text.data(), 3);
    text[0] = 'x';
    std::string word;
    stream.ReadWord(word);
    EXPECT_EQ(word, "abc");
}

// The table holds single lines; the checks after it cover several lines and block comments. In the
// last one "(* a" and "RULE *)" become 4 and 7 blanks, so END_VAR stays in its column and no RULE
// is found inside the comment.
TEST(FclDialect, KeywordsTakeTheImportersCase)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"rule 1 : If a Is b And c is d Or e IS f Then x Is y;",
         "RULE 1 : if a is b and c is d or e is f then x is y;"},
        {"    function_block Pet", "    FUNCTION_BLOCK Pet"},
        {"end_var", "END_VAR"},
        {"method : cogs;", "METHOD : COGS;"},
        {"and : min;", "AND : MIN;"},
        // Names and terms stay as written, also where they look like keywords.
        {"TERM Is := (0, 1) (1, 0);", "TERM Is := (0, 1) (1, 0);"},
        {"  BehInterval : REAL;", "  BehInterval : REAL;"},
        {"RULE 2 : IF a IS b THEN c IS d; // IF AND", "RULE 2 : if a is b then c is d; // IF AND"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FclDialect::Normalise(c.in), c.out) << c.in;
    EXPECT_EQ(FclDialect::Normalise("a\n\nrule 1 : IF x IS y THEN z IS w;\n"),
              "a\n\nRULE 1 : if x is y then z is w;\n");
    // Block comments, also over several lines and unterminated, become blanks; lines stay.
    EXPECT_EQ(FclDialect::Normalise("(* a\nRULE *)end_var (* b"), "    \n       END_VAR     ");
}

// The model's rules are written with upper-case words, which the importer would leave unloaded, so
// a successful load shows that the text went through Normalise.
TEST(Ffll, EvaluatesAModelWithUpperCaseRules)
{
    Loaded fcl(kModel);
    ASSERT_EQ(fcl.result, fcl.model) << ffll_last_error();
    ASSERT_EQ(ffll_get_input_count(fcl.model), 2);
    EXPECT_EQ(Narrow(ffll_get_input_name(fcl.model, 0)), "BehInterval");
    EXPECT_EQ(Narrow(ffll_get_input_name(fcl.model, 1)), "emotion");
    EXPECT_EQ(ffll_get_input_name(fcl.model, 2), nullptr);
    EXPECT_EQ(ffll_get_input_name(fcl.model, -1), nullptr);
    EXPECT_EQ(Narrow(ffll_get_output_name(fcl.model)), "BehPoss");

    EXPECT_DOUBLE_EQ(fcl.Evaluate(90, 1), 41.25);
    // Only "short" fires: the low singleton.
    EXPECT_DOUBLE_EQ(fcl.Evaluate(30, 3), 10);
    // Long and lively: high.
    EXPECT_DOUBLE_EQ(fcl.Evaluate(300, 4), 95);
}

TEST(Ffll, ReadsBlockCommentsAndLowerCaseKeywords)
{
    // The leading comment spans two lines, and the END_FUZZIFY replacement hits both FUZZIFY
    // blocks. The result must still match the plain model's.
    std::string text = "(* the pet's wish to act,\n   by interval and emotion *)\n" + std::string(kModel);
    text = Replaced(text, "END_FUZZIFY", "end_fuzzify (* done *)");
    text = Replaced(text, "METHOD : COGS;", "method : cogs;");
    Loaded fcl(text);
    ASSERT_EQ(fcl.result, fcl.model) << ffll_last_error();
    EXPECT_DOUBLE_EQ(fcl.Evaluate(90, 1), 41.25);
}

TEST(Ffll, ChildrenKeepTheirOwnInputs)
{
    Loaded fcl(kModel);
    ASSERT_EQ(fcl.result, fcl.model) << ffll_last_error();
    const int a = ffll_new_child(fcl.model);
    const int b = ffll_new_child(fcl.model);
    ASSERT_NE(a, b);
    ffll_set_value(fcl.model, a, 0, 90);
    ffll_set_value(fcl.model, a, 1, 1);
    ffll_set_value(fcl.model, b, 0, 300);
    ffll_set_value(fcl.model, b, 1, 4);
    // Both children are set before either is evaluated: a shared input would make the first answer
    // 95 as well.
    EXPECT_DOUBLE_EQ(ffll_get_output_value(fcl.model, a), 41.25);
    EXPECT_DOUBLE_EQ(ffll_get_output_value(fcl.model, b), 95);
    // The model has two inputs, so 2 is the first unknown one; child 99 was not made.
    EXPECT_EQ(ffll_set_value(fcl.model, b, 2, 1), -1);
    EXPECT_EQ(ffll_set_value(fcl.model, 99, 0, 1), -1);
    EXPECT_TRUE(std::isnan(ffll_get_output_value(fcl.model, 99)));
}

TEST(Ffll, NothingFiredGivesTheDefaultOrNotANumber)
{
    // With "short" never true, an interval below 60 fires no rule.
    const std::string never =
        Replaced(kModel, "TERM short := (0, 1) (60, 1) (120, 0);", "TERM short := (0, 0) (1, 0);");
    // The model still loads: that no rule can fire at some input shows only on evaluation.
    Loaded without(never);
    ASSERT_EQ(without.result, without.model) << ffll_last_error();
    EXPECT_TRUE(std::isnan(without.Evaluate(30, 1)));
    Loaded with(Replaced(never, "ACCU : MAX;", "ACCU : MAX;\n    DEFAULT := 7;"));
    ASSERT_EQ(with.result, with.model) << ffll_last_error();
    EXPECT_DOUBLE_EQ(with.Evaluate(30, 1), 7);
}

// The cases stop at different stages: the long line, the NUL byte and the oversized text fail
// while the stream is read, the bytes beyond ASCII in Acceptable, the missing output, rules and
// conjunction in Import. "END_VAR" with 1024 blanks is 1031 characters, over the 1023 that fit.
TEST(Ffll, ModelsThatDoNotParseAreRefused)
{
    const std::string model = kModel;
    // The text is a std::string because one case holds a NUL, which a C string would end at; that
    // case is built with an explicit length of 5.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not FCL", "hello world\n"},
        {"rule with an unknown term", Replaced(model, "BehPoss IS low", "BehPoss IS nowhere")},
        {"rule with an unknown variable", Replaced(model, "IF BehInterval IS short", "IF hunger IS short")},
        {"no output", model.substr(0, model.find("VAR_OUTPUT")) + "END_FUNCTION_BLOCK\n"},
        {"no rules", Replaced(Replaced(Replaced(model, "RULE 1", "//"), "RULE 2", "//"), "RULE 3", "//")},
        {"no conjunction for AND", Replaced(model, "AND : MIN;", "")},
        {"a byte beyond ASCII", Replaced(model, "FUNCTION_BLOCK pet", "FUNCTION_BLOCK p\xb3\xe8")},
        {"a NUL byte", Replaced(model, "pet\n", std::string("pet\0\n", 5))},
        {"a line too long", Replaced(model, "END_VAR", "END_VAR" + std::string(FclDialect::kMaxLine, ' '))},
        {"too long", model + std::string(FclDialect::kMaxText, '\n')},
    };
    // The error text is read before the next round, whose load clears it first.
    for (const Case& c : cases) {
        Loaded fcl(c.text);
        EXPECT_EQ(fcl.result, -1) << c.what;
        EXPECT_EQ(ffll_get_input_count(fcl.model), 0) << c.what;
        EXPECT_EQ(ffll_get_output_name(fcl.model), nullptr) << c.what;
        EXPECT_EQ(ffll_new_child(fcl.model), -1) << c.what;
        EXPECT_FALSE(ffll_last_error().empty()) << c.what;
    }
}

TEST(Ffll, UnknownModelsAndSecondLoads)
{
    const int model = ffll_new_model();
    CMemFileStream stream(kModel, static_cast<int>(std::strlen(kModel)));
    // This load leaves the cursor at the end, but each load rewinds first, so the later refusals
    // of the same stream are due to the model and not to a used-up stream.
    ASSERT_EQ(ffll_load_fcl_stream(model, &stream), model);
    // A loaded model takes no second text.
    EXPECT_EQ(ffll_load_fcl_stream(model, &stream), -1);
    EXPECT_EQ(ffll_load_fcl_stream(model, nullptr), -1);
    EXPECT_EQ(ffll_close_model(model), 0);
    EXPECT_EQ(ffll_close_model(model), -1);
    // The index is not given out again, so it stays unknown.
    EXPECT_EQ(ffll_load_fcl_stream(model, &stream), -1);
    EXPECT_EQ(ffll_new_child(model), -1);
    EXPECT_EQ(ffll_get_input_count(-5), 0);
}
