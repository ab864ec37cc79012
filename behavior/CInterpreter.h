// The second stage of the talk scripts: one script, selected by name from a lexer, compiled into a
// state machine whose transitions run its commands, then stepped message by message. Text lines
// label branches (a question's answers); every command goes to the host (CFI), except "scene",
// which closes global viewers or hands a scene effect to the host.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "behavior/CFI.h"
#include "behavior/statemachine.h"

namespace FsmScript {

class CLex;

// Where a text given to the interpreter comes from: the program's own (its scripts, its answers)
// or outside (a buddy, the server). Outside text is escaped before it is shown in a bubble.
enum class TextOrigin { Program, Outside };

class CInterpreter {
public:
    using Arguments = std::vector<std::string>;

    // A command as compiled: its keyed parameters (actor, action, effect) are recognised once, in
    // the script's own text, so that running it hands the host the action compiling registered; a
    // value substituted at run time is only ever text. The actor's parameter is kept as written:
    // its number is read when the command runs, after substitution.
    struct CompiledCommand {
        std::string name;
        Arguments parameters;  // the others, in their order
        bool hasActorParameter = false;
        std::string actorParameter;
        bool hasAction = false;
        bool actionIsLink = false;  // its parameter held a link: kept as written
        ActorAction action;
        bool effectParameter = false;  // an "effect=" parameter stood there, named or not
        bool hasEffect = false;
        bool effectIsLink = false;
        ActorAction effect;
    };
    using Action = fund::BindMember1<CInterpreter, void (CInterpreter::*)(CompiledCommand, int), CompiledCommand>;
    using Machine = fund::flowcontrol::statemachine<Action, int, int, std::string, 0, 0>;

    static constexpr int kInitialState = 0;
    static constexpr int kEndState = -1;
    // Deeper nesting than any talk script needs; a data file that nests further is refused
    // rather than allowed to exhaust the stack.
    static constexpr int kMaxDepth = 500;

    CInterpreter(CLex* lexer, CFI* host);
    virtual ~CInterpreter();
    CInterpreter(const CInterpreter&) = delete;
    CInterpreter& operator=(const CInterpreter&) = delete;

    // Compiles the named script; false when the lexer has no such script or no actions list is
    // given. Syntax errors are thrown as C strings: "not a function!", "not match '{'.",
    // "cannot match '}'.", "not match '}'." (and "nested too deep." past kMaxDepth). The other
    // three lists may be null.
    bool Compile(const std::string& scriptName, std::vector<ActorAction>* actions, std::vector<VarRef>* varRefs,
                 std::vector<std::string>* commandNames, std::vector<int>* actors);

    // Gives the script the next message (the answer of the last command, or empty); true once the
    // script has nothing more to do.
    bool Step(const std::string& message, TextOrigin origin = TextOrigin::Program);

    // Runs one compiled command.
    void RunCommand(CompiledCommand command, int);

    int GetCurrentState() const { return machine_.GetCurrentState(); }
    const std::set<int>& GetLeaves() const { return leaves_; }
    // A variable the script holds (stored by Step); empty when it has none.
    std::string GetVar(const std::string& name) const;

    // Appends to the list the references "<name>" and "<%name>" the text holds and the list does
    // not; returns the list's size.
    static int CollectVarRefs(const std::string& text, std::vector<VarRef>& list);
    // Replaces every occurrence of the reference's text form; inserted text is not searched again.
    static void ReplaceVarRef(std::string& parameter, const VarRef& reference, const std::string& value);

private:
    struct Variable {
        std::string value;
        bool outside = false;
    };

    void CompileBlock(const std::string& label, int from, int depth);
    void CompileHead(const std::string& label, int from, int depth);
    // False when no statement starts here; sets last when the statement ends the block.
    bool CompileStatement(int state, int depth, bool& last);
    void CompileCommand(int from, const std::string& label, int target, const Arguments& arguments, int depth);
    void AddEndTransition(int from);
    void ExpectClose(const char* error);

    void ResolveParams(Arguments& parameters, bool shownInBubble);
    void ResolveParam(std::string& parameter, bool shownInBubble);
    // Substitutes the references of each value of a keyed parameter.
    void ResolveKeyed(ActorAction& keyed, bool shownInBubble);
    std::string ResolveVar(const VarRef& reference, bool shownInBubble);
    void RunScene(CompiledCommand& command);
    void ListSceneErrors(const Arguments& parameters);

    CLex* lexer_;
    CFI* host_;
    int stateCounter_ = 0;
    int headTarget_ = 0;
    Machine machine_;
    std::string lastMessage_;
    std::set<int> leaves_;
    std::vector<ActorAction>* actions_ = nullptr;
    std::vector<VarRef>* varRefs_ = nullptr;
    std::vector<std::string>* commandNames_ = nullptr;
    std::vector<int>* actors_ = nullptr;
    int actionCounter_ = 0;
    std::vector<std::string> pendingVars_;
    std::map<std::string, Variable> vars_;
};

}  // namespace FsmScript
