/*
 * Compiles short scripts with CInterpreter and steps through them, while a recording host writes
 * down the calls it receives. Script ties the pieces together: it owns the text's lexer, the host,
 * the interpreter and the lists that Compile fills. Compile has to succeed before Step is of use,
 * and each Step takes the user's answer, moves the machine on and returns true once the script is
 * finished. The tests compare the host's log line by line, so they fix the order of the commands,
 * the parameters left after actor, action and effect are taken out, and the values put in for
 * references.
 */
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "behavior/CInterpreter.h"
#include "behavior/CLex.h"
#include "gfx/stage/SceneStage.h"
#include "testing/gtest.h"

namespace {

using FsmScript::ActorAction;
using FsmScript::CInterpreter;
using FsmScript::CLex;
using FsmScript::TextOrigin;
using FsmScript::VarRef;

// Turns a record into one line, so that a whole action can be compared as text and a mismatch can
// be read in the failure message.
std::string Describe(const ActorAction& a)
{
    std::string text = a.name + " actor=" + std::to_string(a.actor) + " depth=" + std::to_string(a.depth) +
                       " id=" + std::to_string(a.actionId);
    // The parameters come out in the container's order, not the script's: "rotate=90,face=cat" is
    // expected as "face:cat rotate:90".
    for (const auto& pair : a.params)
        text += " " + pair.first + ":" + pair.second;
    return text;
}

// The behaviour's side: every call written down as one line.
class RecordingHost : public FsmScript::CFI {
public:
    // Effects and commands share one log, so their order relative to each other is recorded too.
    void OnSceneEffect(const ActorAction& effect) override { log.push_back("effect " + Describe(effect)); }
    void OnCommand(const std::string& name, const std::vector<std::string>& parameters, int actor,
                   const ActorAction* action, const ActorAction* effect) override
    {
        std::string line = name + " actor=" + std::to_string(actor);
        for (const std::string& p : parameters)
            line += " [" + p + "]";
        // A null action leaves its part out of the line. An action with an empty name still prints
        // "action{ actor=...", so the two cases can be told apart.
        if (action)
            line += " action{" + Describe(*action) + "}";
        if (effect)
            line += " effect{" + Describe(*effect) + "}";
        log.push_back(line);
    }
    std::string ResolveText(const VarRef& reference) override
    {
        // Noted before the lookup, so texts the host does not know are listed as well. A test can
        // then prove which references reached the host and which the interpreter answered itself.
        asked.push_back(reference.TextForm());
        // The key is the reference's name without "<", ">" and "%", but with a default still in
        // it: "<%mood=calm>" is looked up as "mood=calm". An unknown name gives an empty text.
        auto found = texts.find(reference.name);
        return found == texts.end() ? std::string() : found->second;
    }
    bool IsOutsideText(const VarRef& reference) override { return outside.count(reference.name) != 0; }
    FsmScript::SceneStage* Scenes() override { return scenes; }
    // Null stands for a program without a graphics server. A test that wants a stage sets this
    // before it steps.
    FsmScript::SceneStage* scenes = nullptr;

    std::vector<std::string> log;
    std::vector<std::string> asked;
    std::map<std::string, std::string> texts;
    std::set<std::string> outside;
};

// Script text, lexer, host and interpreter; compiles the script named "s".
struct Script {
    // The name header is put in front here, so a test body starts with its first command and may
    // be as short as "}".
    explicit Script(const std::string& body) : lex("@name param=s\r\n" + body), interpreter(&lex, &host) {}

    // The compile error, "" after success, "false" when Compile said false.
    std::string Compile()
    {
        try {
            // The lists are members, so a test can look at them after the call. Script errors
            // arrive as thrown character pointers; any other exception passes through and fails
            // the test.
            return interpreter.Compile("s", &actions, &refs, &names, &actors) ? "" : "false";
        } catch (const char* message) {
            return message;
        }
    }

    // Members are built in this order and destroyed in reverse, so the lexer and the host exist
    // for as long as the interpreter that was handed their addresses.
    CLex lex;
    RecordingHost host;
    CInterpreter interpreter;
    std::vector<ActorAction> actions;
    std::vector<VarRef> refs;
    std::vector<std::string> names;
    std::vector<int> actors;
};

// A question with two answers: "Yes" leads to a say with an action for actor 0, "No" to an empty
// block.
const char kAsk[] = "#choose\r\n{\r\nYes\r\n{\r\n#say param=actor=0 param=action=jump\r\n}\r\nNo\r\n{\r\n}\r\n}";

TEST(InterpreterTest, AskCompilesToItsMachine)
{
    Script s(kAsk);
    ASSERT_EQ(s.Compile(), "");
    ASSERT_EQ(s.actions.size(), 1u);
    // The compiled record carries the nesting depth, 1 for a command inside the question's block.
    // The action passed to the host further down has depth 0.
    EXPECT_EQ(Describe(s.actions[0]), "jump actor=0 depth=1 id=0");
    EXPECT_EQ(s.names, (std::vector<std::string>{"choose", "say"}));
    // One entry for each command in script order: the question names no actor and gets 1, the say
    // asks for 0.
    EXPECT_EQ(s.actors, (std::vector<int>{1, 0}));
    EXPECT_EQ(s.interpreter.GetLeaves(), (std::set<int>{-1}));

    // The first step runs the question and stops in state 1 to wait for the answer, hence false.
    // The second trims " Yes\r\n" to "Yes", follows that label, runs the say and reaches the end
    // state -1.
    EXPECT_FALSE(s.interpreter.Step(""));
    EXPECT_EQ(s.interpreter.GetCurrentState(), 1);
    EXPECT_TRUE(s.interpreter.Step(" Yes\r\n"));
    EXPECT_EQ(s.host.log,
              (std::vector<std::string>{"choose actor=1", "say actor=0 action{jump actor=0 depth=0 id=0}"}));
    // Finished: it stays finished.
    EXPECT_TRUE(s.interpreter.Step("Yes"));
    EXPECT_EQ(s.host.log.size(), 2u);
}

TEST(InterpreterTest, AskEndsSilentlyOnAnyOtherAnswer)
{
    // "yes" is in the list because labels are compared with regard to case. An answer without a
    // matching label ends the script and does not repeat the question.
    for (const char* answer : {"No", "", "Maybe", "yes"}) {
        // Built anew for each answer, since a finished machine stays finished and would ignore the
        // next one.
        Script s(kAsk);
        ASSERT_EQ(s.Compile(), "");
        ASSERT_FALSE(s.interpreter.Step(""));
        EXPECT_TRUE(s.interpreter.Step(answer)) << answer;
        EXPECT_EQ(s.host.log, (std::vector<std::string>{"choose actor=1"})) << answer;
    }
}

struct ErrorCase {
    const char* what;
    const char* body;
    const char* error;
};

// Failures name the case.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.what;
}

class CompileErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CompileErrors, AreRaisedWithTheirMessage)
{
    Script s(GetParam().body);
    EXPECT_EQ(s.Compile(), GetParam().error) << GetParam().what;
}

// The message tells what was expected. "not a function!" means that a command should have stood
// there, and "not match '{'." that a block should have opened or, behind a command, the enclosing
// one closed. For a missing end, a command's own block gives "cannot match '}'." and a branch
// inside it "not match '}'.". In "labelled branch left open" the block of #b is closed, but "%x"
// stands where the "Yes" branch should end.
INSTANTIATE_TEST_SUITE_P(
    Table, CompileErrors,
    ::testing::Values(
        ErrorCase{"begins with text", "hello\r\n#say\r\n}", "not a function!"},
        ErrorCase{"begins with a percent line", "%x\r\n#say\r\n}", "not a function!"},
        ErrorCase{"brace where a command belongs", "{\r\n}", "not a function!"},
        ErrorCase{"name header in a body", "#a\r\n{\r\n{\r\n@name\r\n}\r\n}", "not a function!"},
        ErrorCase{"file information as a head", "@fileinfo\r\n}", "not a function!"},
        ErrorCase{"command is the last line", "#say param=text=hi", "not match '{'."},
        ErrorCase{"text after a command", "#say\r\nhello\r\n}", "not match '{'."},
        ErrorCase{"percent line after a command", "#say\r\n%x\r\n}", "not match '{'."},
        ErrorCase{"label without a block", "#a\r\n{\r\nYes\r\n#b\r\n}\r\n}", "not match '{'."},
        ErrorCase{"branch after a trailing command", "#a\r\n{\r\n#b\r\n{\r\n}\r\nYes\r\n{\r\n}\r\n}",
                  "cannot match '}'."},
        ErrorCase{"percent line among statements", "#a\r\n{\r\n%x\r\n}", "cannot match '}'."},
        ErrorCase{"missing closing brace", "#a\r\n{", "cannot match '}'."},
        ErrorCase{"labelled branch left open", "#a\r\n{\r\nYes\r\n{\r\n#b\r\n{\r\n}\r\n%x\r\n}", "not match '}'."},
        ErrorCase{"unlabelled branch left open", "#a\r\n{\r\n{\r\n#b\r\n{\r\n}\r\nNo\r\n}", "not match '}'."}));

TEST(InterpreterTest, UnknownScriptIsNotCompiled)
{
    Script s("#say\r\n}");
    std::vector<ActorAction> actions;
    EXPECT_FALSE(s.interpreter.Compile("t", &actions, nullptr, nullptr, nullptr));
    // The script exists this time, but there are no lists to fill. That is refused with false, not
    // with a thrown message.
    EXPECT_FALSE(s.interpreter.Compile("s", nullptr, nullptr, nullptr, nullptr));
}

TEST(InterpreterTest, ShortScriptsFinishInTheirFirstStep)
{
    // State -1 is the end state. With an empty block the command leads to a state of its own,
    // number 1, from which nothing goes on; it is a leaf, so Step returns true on arrival even
    // though the state is not -1.
    struct Case {
        const char* body;
        std::set<int> leaves;
        int state;  // after the step
        size_t commands;
    } cases[] = {
        {"#say param=text=hi\r\n}", {-1}, -1, 1},     // the command goes to the end state
        {"#say param=text=hi\r\n{\r\n}", {1}, 1, 1},  // its empty block is a leaf
        {"}", {-1}, -1, 0},                           // nothing at all
    };
    for (const Case& c : cases) {
        Script s(c.body);
        ASSERT_EQ(s.Compile(), "") << c.body;
        EXPECT_EQ(s.interpreter.GetLeaves(), c.leaves) << c.body;
        EXPECT_TRUE(s.interpreter.Step("")) << c.body;
        EXPECT_EQ(s.interpreter.GetCurrentState(), c.state) << c.body;
        EXPECT_EQ(s.host.log.size(), c.commands) << c.body;
    }
}

TEST(InterpreterTest, ChainOfCommandsStepsOneCommandAtATime)
{
    Script s("#say param=text=one\r\n{\r\n#say param=text=two\r\n{\r\n#say param=text=three\r\n}\r\n}\r\n}");
    ASSERT_EQ(s.Compile(), "");
    EXPECT_FALSE(s.interpreter.Step(""));
    // The block has no label, so the answer does not matter and "whatever" moves the machine on
    // just as an empty one does.
    EXPECT_FALSE(s.interpreter.Step("whatever"));
    EXPECT_TRUE(s.interpreter.Step(""));
    EXPECT_EQ(s.host.log, (std::vector<std::string>{"say actor=1 [text=one]", "say actor=1 [text=two]",
                                                    "say actor=1 [text=three]"}));
}

// Both branches are compiled, but the labels are tried in script order, so the second "A" is never
// reached.
TEST(InterpreterTest, FirstOfTwoEqualLabelsIsTaken)
{
    Script s("#choose\r\n{\r\nA\r\n{\r\n#say param=first\r\n}\r\nA\r\n{\r\n#say param=second\r\n}\r\n}");
    ASSERT_EQ(s.Compile(), "");
    s.interpreter.Step("");
    EXPECT_TRUE(s.interpreter.Step("A"));
    EXPECT_EQ(s.host.log.back(), "say actor=1 [first]");
}

TEST(InterpreterTest, ScriptIsCompiledOnce)
{
    Script s("#say param=text=hi\r\n}");
    ASSERT_EQ(s.Compile(), "");
    // A second compilation over the same lexer finds the script's tokens used up.
    CInterpreter again(&s.lex, &s.host);
    std::vector<ActorAction> actions;
    try {
        again.Compile("s", &actions, nullptr, nullptr, nullptr);
        // Reached only when nothing was thrown. Without this line a second compilation that
        // succeeded would pass unnoticed.
        ADD_FAILURE() << "compiled twice";
    } catch (const char* message) {
        EXPECT_STREQ(message, "not a function!");
    }
}

TEST(InterpreterTest, NestingIsBounded)
{
    // Builds commands nested in one another, the innermost with an empty block. chain(2) gives a
    // say, "{", a say, "{" and then two closing braces.
    auto chain = [](int commands) {
        std::string body;
        for (int i = 0; i < commands; ++i)
            body += "#say param=text=" + std::to_string(i) + "\r\n{\r\n";
        for (int i = 0; i < commands; ++i)
            body += "}\r\n";
        return body;
    };
    // The outermost command has depth 0, so kMaxDepth + 1 commands reach exactly depth kMaxDepth,
    // the deepest allowed. One more is the first that must fail.
    Script deep(chain(CInterpreter::kMaxDepth + 1));
    ASSERT_EQ(deep.Compile(), "");
    // Starts at 1 because the step that returns true ends the loop without being counted in it.
    // Each step runs one command, so the total equals the number of commands.
    int steps = 1;
    while (!deep.interpreter.Step(""))
        ++steps;
    EXPECT_EQ(steps, CInterpreter::kMaxDepth + 1);

    Script deeper(chain(CInterpreter::kMaxDepth + 2));
    EXPECT_EQ(deeper.Compile(), "nested too deep.");
}

TEST(InterpreterTest, CompileRecordsCommandsActorsAndReferences)
{
    Script s(
        "#Say param=actor=2 param=action=wave,rotate=90,face=cat param=text=<name> <%mood>\r\n{\r\n"
        "#delactor param=actor=3 param=<name>\r\n{\r\n#input param=action=,x=1\r\n}\r\n}");
    ASSERT_EQ(s.Compile(), "");
    // Three commands give a single action: #delactor has none, and the "action=" of #input has no
    // name.
    ASSERT_EQ(s.actions.size(), 1u);
    EXPECT_EQ(Describe(s.actions[0]), "wave actor=2 depth=0 id=0 face:cat rotate:90");
    // "#Say" is recorded in lower case, and #delactor is recorded as "say".
    EXPECT_EQ(s.names, (std::vector<std::string>{"say", "say", "input"}));
    // The actor of a command without an action is 1, whatever its "actor=" says.
    EXPECT_EQ(s.actors, (std::vector<int>{2, 1, 1}));
    // "<name>" occurs in two commands but is listed once, at its first place.
    ASSERT_EQ(s.refs.size(), 2u);
    EXPECT_EQ(s.refs[0].TextForm(), "<name>");
    EXPECT_EQ(s.refs[1].TextForm(), "<%mood>");
}

TEST(InterpreterTest, RunningCommandsTakeOffActorActionAndEffect)
{
    // Actor, action and effect are taken out of the parameter list and the rest keeps its order.
    // An actor that gives no number falls back to 1, while -4 is passed on as it is. In the case
    // with "text=a,action=wave" the key is found in the middle of the parameter, so "text:a"
    // becomes part of that action; the later "action=jump" is then an ordinary parameter.
    struct Case {
        const char* line;
        const char* call;
    } cases[] = {
        {"#say param=actor=2 param=action=wave,rotate=90 param=effect=glow,scale=2 param=text=hi",
         "say actor=2 [text=hi] action{wave actor=2 depth=0 id=0 rotate:90} effect{glow actor=0 depth=0 id=0 scale:2}"},
        {"#say param=text=hi param=actor=-4", "say actor=-4 [text=hi]"},
        {"#say param=actor=x actor=3 param=text=hi", "say actor=1 [text=hi]"},
        // No action name: no action record and no action id.
        {"#say param=action=,x=1 param=text=hi", "say actor=1 [text=hi]"},
        {"#say param=effect=,x=1 param=text=hi", "say actor=1 [text=hi]"},
        // The action's name came from a variable that resolved to nothing: it is still the
        // compiled action, and its id never becomes a parameter.
        {"#say param=action=<%a> param=text=hi", "say actor=1 [text=hi] action{ actor=1 depth=0 id=0}"},
        // Keyed parameters are found by one rule when compiling and running: the command name is
        // never one, and the actor's parameter is not also the action's.
        {"#say,action=wave param=text=hi", "say,action=wave actor=1 [text=hi]"},
        {"#say param=actor=2,action=wave param=text=hi", "say actor=2 [text=hi]"},
        {"#say param=text=a,action=wave param=action=jump param=bye",
         "say actor=1 [action=jump] [bye] action{wave actor=1 depth=0 id=0 text:a}"},
        {"#getvar param=name", "getvar actor=1 [name]"},
    };
    for (const Case& c : cases) {
        Script s(std::string(c.line) + "\r\n}");
        ASSERT_EQ(s.Compile(), "") << c.line;
        s.interpreter.Step("");
        EXPECT_EQ(s.host.log, (std::vector<std::string>{c.call})) << c.line;
    }
}

// During a visit the values come from a buddy's board texts: whatever they hold stays text.
TEST(InterpreterTest, SubstitutedValuesNeverBecomeKeyedParameters)
{
    // Which parameters are keyed is settled by the script's own text, before the values go in. A
    // board text "actor=5" therefore stays a plain parameter and the actor remains 1. Inside an
    // action the value is not split at its commas: rotate receives all of "5,action=evil,face=x".
    struct Case {
        const char* line;
        const char* value;
        const char* call;
    } cases[] = {
        {"#say param=<%board> param=text=hi", "x,action=evil", "say actor=1 [x,action=evil] [text=hi]"},
        {"#say param=<%board> param=text=hi", "actor=5", "say actor=1 [actor=5] [text=hi]"},
        {"#say param=<%board> param=text=hi", "effect=boom", "say actor=1 [effect=boom] [text=hi]"},
        {"#say param=action=wave param=<%board> param=text=hi", "actor=9",
         "say actor=1 [actor=9] [text=hi] action{wave actor=1 depth=0 id=0}"},
        // Inside a keyed parameter a reference fills one value, never adds a key.
        {"#say param=action=wave,rotate=<%board> param=text=hi", "5,action=evil,face=x",
         "say actor=1 [text=hi] action{wave actor=1 depth=0 id=0 rotate:5,action=evil,face=x}"},
    };
    for (const Case& c : cases) {
        Script s(std::string(c.line) + "\r\n}");
        s.host.texts["board"] = c.value;
        ASSERT_EQ(s.Compile(), "") << c.line;
        s.interpreter.Step("");
        EXPECT_EQ(s.host.log, (std::vector<std::string>{c.call})) << c.line << " " << c.value;
    }
}

// The actor is read once its parameter is substituted; a keyed parameter holding a link is kept
// whole, as any other parameter with a link is.
TEST(InterpreterTest, KeyedParametersAreSubstitutedUnlessTheyHoldALink)
{
    // The compiled and the running actor may differ. For "actor=<%who>" the script text holds no
    // number, so the compiled action has 0, while the run puts in "3" and passes actor 3.
    struct Case {
        const char* line;
        const char* call;
        int compiledActor;  // of the registered action, read from the script's text
    } cases[] = {
        {"#say param=actor=<%who> param=action=wave param=text=hi",
         "say actor=3 [text=hi] action{wave actor=3 depth=0 id=0}", 0},
        // Substituted to "actor=", which gives no number: actor 1.
        {"#say param=actor=<%nobody> param=action=wave", "say actor=1 action{wave actor=1 depth=0 id=0}", 0},
        {"#say param=actor=<%who> param=text=hi", "say actor=3 [text=hi]", -1},
        {"#say param=action=wave,text=<name> param=effect=glow,tip=<name>",
         "say actor=1 action{wave actor=1 depth=0 id=0 text:Bob} effect{glow actor=0 depth=0 id=0 tip:Bob}", 1},
        {"#say param=action=wave,text=<a><name></a>",
         "say actor=1 action{wave actor=1 depth=0 id=0 text:<a><name></a>}", 1},
        {"#say param=effect=glow,tip=<A><name></A>", "say actor=1 effect{glow actor=0 depth=0 id=0 tip:<A><name></A>}",
         -1},
    };
    for (const Case& c : cases) {
        Script s(std::string(c.line) + "\r\n}");
        s.host.texts = {{"who", "3"}, {"name", "Bob"}};
        ASSERT_EQ(s.Compile(), "") << c.line;
        // -1 marks the lines that have no action, where there is no record to compare.
        if (c.compiledActor >= 0) {
            ASSERT_EQ(s.actions.size(), 1u) << c.line;
            EXPECT_EQ(s.actions[0].actor, c.compiledActor) << c.line;
        }
        s.interpreter.Step("");
        EXPECT_EQ(s.host.log, (std::vector<std::string>{c.call})) << c.line;
    }
}

TEST(InterpreterTest, InputFillsTheVariableItNames)
{
    Script s(
        "#input param=var=city param=text=where?\r\n{\r\n#say param=text=<city>, <%city>, <result>, <other>\r\n}\r\n}");
    // Only this name is left to the host. The others are answered from what the user types, as the
    // list of asked references at the end proves.
    s.host.texts["other"] = "from host";
    ASSERT_EQ(s.Compile(), "");
    EXPECT_FALSE(s.interpreter.Step(""));
    EXPECT_EQ(s.host.log[0], "input actor=1 [var=city] [text=where?]");
    // The answer is trimmed and stored under the name from "var=city", and it can be read as
    // "<result>" as well. "<city>" and "<%city>" give the same value.
    EXPECT_TRUE(s.interpreter.Step("  Paris \r\n"));
    EXPECT_EQ(s.host.log[1], "say actor=1 [text=Paris, Paris, Paris, from host]");
    EXPECT_EQ(s.interpreter.GetVar("city"), "Paris");
    EXPECT_EQ(s.host.asked, (std::vector<std::string>{"<other>"}));
}

TEST(InterpreterTest, SubstitutionRules)
{
    // One link keeps the whole parameter from being substituted, so in the second case even the
    // "<name>" behind the link stays. "One pass only" puts in "<self>x" and leaves it at that; a
    // second pass would give "<self>xx!".
    struct Case {
        const char* what;
        std::string parameter;
        std::string passed;
    } cases[] = {
        {"a link stays as written", "text=<a href='x'><name></a>", "text=<a href='x'><name></a>"},
        {"so does an upper-case link", "text=<A HREF=x>go</A> <name>", "text=<A HREF=x>go</A> <name>"},
        {"one pass only", "text=<self>!", "text=<self>x!"},
        {"every occurrence", "text=<name>+<name>", "text=Bob+Bob"},
        {"unknown gives empty", "text=[<nobody>]", "text=[]"},
        {"reference with a default", "text=<%mood=calm>", "text=calm!"},
    };
    for (const Case& c : cases) {
        Script s("#say param=" + c.parameter + "\r\n}");
        s.host.texts = {{"name", "Bob"}, {"self", "<self>x"}, {"mood=calm", "calm!"}};
        ASSERT_EQ(s.Compile(), "") << c.what;
        s.interpreter.Step("");
        EXPECT_EQ(s.host.log, (std::vector<std::string>{"say actor=1 [" + c.passed + "]"})) << c.what;
    }
}

TEST(InterpreterTest, OutsideTextIsShownEscapedInBubblesOnly)
{
    // Escaping needs both a command that shows a bubble and a value from outside. "sayhello"
    // counts as such a command, while savetovar gets the raw text, so that what is stored is not
    // altered.
    struct Case {
        const char* command;
        bool outside;
        std::string passed;
    } cases[] = {
        {"say", true, "text=hi &lt;a href=&quot;cmd:x&quot;&gt;&amp;&#39;"},
        {"choose", true, "text=hi &lt;a href=&quot;cmd:x&quot;&gt;&amp;&#39;"},
        {"sayhello", true, "text=hi &lt;a href=&quot;cmd:x&quot;&gt;&amp;&#39;"},
        {"say", false, "text=hi <a href=\"cmd:x\">&'"},
        {"savetovar", true, "text=hi <a href=\"cmd:x\">&'"},
    };
    for (const Case& c : cases) {
        Script s(std::string("#") + c.command + " param=text=hi <%buddy>\r\n}");
        s.host.texts["buddy"] = "<a href=\"cmd:x\">&'";
        // Marks the name, not the value: the same text is passed with and without the mark, so any
        // difference in the result comes from its origin alone.
        if (c.outside)
            s.host.outside.insert("buddy");
        ASSERT_EQ(s.Compile(), "");
        s.interpreter.Step("");
        EXPECT_EQ(s.host.log, (std::vector<std::string>{std::string(c.command) + " actor=1 [" + c.passed + "]"}))
            << c.command << " " << c.outside;
    }
}

TEST(InterpreterTest, AnswersFromOutsideKeepTheirOrigin)
{
    // The origin given with the answer is kept along with the variable and takes effect one
    // command later, when the say puts "<who>" into its text.
    for (TextOrigin origin : {TextOrigin::Program, TextOrigin::Outside}) {
        Script s("#input param=var=who\r\n{\r\n#say param=text=<who>\r\n}\r\n}");
        ASSERT_EQ(s.Compile(), "");
        s.interpreter.Step("");
        s.interpreter.Step("<b>x</b>", origin);
        EXPECT_EQ(s.host.log.back(), origin == TextOrigin::Outside ? "say actor=1 [text=&lt;b&gt;x&lt;/b&gt;]"
                                                                   : "say actor=1 [text=<b>x</b>]");
    }
}

// The graphics server's global timeline and viewers, as the "scene" command sees them.
class FakeStage : public FsmScript::SceneStage {
public:
    // The number of viewers is fixed for the life of the stage: closing one is logged but does not
    // lower the count.
    explicit FakeStage(int viewers) : viewers(viewers) {}
    void SetGlobalTimelineReady() override { log.push_back("ready"); }
    int GlobalViewerCount() override { return viewers; }
    void CloseGlobalViewer(int index) override { log.push_back("close " + std::to_string(index)); }

    int viewers;
    std::vector<std::string> log;
};

TEST(InterpreterTest, SceneCommands)
{
    // Viewer numbers run from 0 to the count less one, so "close=2" does nothing with two viewers
    // and works with three. An effect must be the only parameter and have a name, or neither the
    // stage nor the host hears of it; a close tolerates other parameters. No case expects the
    // scene command itself in the host's log.
    struct Case {
        const char* what;
        int viewers;
        const char* parameters;
        std::vector<std::string> stage;
        std::vector<std::string> host;
    } cases[] = {
        {"close outside the list", 2, " param=close=2", {}, {}},
        {"close inside the list", 3, " param=close=2", {"close 2"}, {}},
        {"a negative index", 3, " param=close=-1", {}, {}},
        {"effect alone",
         3,
         " param=effect=flash,slot=1,start=0.5",
         {"ready"},
         {"effect flash actor=0 depth=0 id=0 slot:1 start:0.5"}},
        {"effect with another parameter", 3, " param=effect=flash param=x=1", {}, {}},
        {"effect without a name", 3, " param=effect=,slot=1", {}, {}},
        {"close with another parameter", 3, " param=close=0 param=x=1", {"close 0"}, {}},
        {"nothing to do", 3, "", {}, {}},
    };
    for (const Case& c : cases) {
        FakeStage stage(c.viewers);
        Script s(std::string("#scene") + c.parameters + "\r\n}");
        s.host.scenes = &stage;
        ASSERT_EQ(s.Compile(), "") << c.what;
        EXPECT_TRUE(s.interpreter.Step("")) << c.what;
        EXPECT_EQ(stage.log, c.stage) << c.what;
        EXPECT_EQ(s.host.log, c.host) << c.what;
    }
}

TEST(InterpreterTest, SceneWithoutAGraphicsServerStillPlaysItsEffect)
{
    // The host's stage stays null here. The close has nothing to act on, yet the script must go on
    // to its second command, whose effect goes to the host and needs no stage.
    Script s("#scene param=close=0\r\n{\r\n#scene param=effect=rain\r\n}\r\n}");
    ASSERT_EQ(s.Compile(), "");
    EXPECT_FALSE(s.interpreter.Step(""));
    EXPECT_TRUE(s.interpreter.Step(""));
    EXPECT_EQ(s.host.log, (std::vector<std::string>{"effect rain actor=0 depth=0 id=0"}));
}

TEST(InterpreterTest, ReferencesInText)
{
    // References are compared in their written form, so "<x>" and "<%x>" are two entries, while
    // the second "<x>" adds none. The list keeps the order of first appearance, and a "<" that is
    // not closed gives nothing.
    struct Case {
        std::string text;
        std::vector<std::string> forms;
    } cases[] = {
        // Equal references are listed once.
        {"a<x>b<%y>c<x><%x>", {"<x>", "<%y>", "<%x>"}},
        {"<%mood=calm> and <name=friend>", {"<%mood=calm>", "<name=friend>"}},
        {"no references < here", {}},
        {"odd>order<", {"<odd>"}},
    };
    for (const Case& c : cases) {
        std::vector<VarRef> list;
        // The list starts out empty here, so the returned count must equal the number of
        // references found in this text.
        const int count = CInterpreter::CollectVarRefs(c.text, list);
        std::vector<std::string> forms;
        for (const VarRef& r : list)
            forms.push_back(r.TextForm());
        EXPECT_EQ(forms, c.forms) << c.text;
        EXPECT_EQ(count, static_cast<int>(c.forms.size())) << c.text;
    }
}

}  // namespace
