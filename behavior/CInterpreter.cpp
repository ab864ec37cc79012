/*
 * Compiles a talk script into a state machine and plays it one message at a time. CompileBlock,
 * CompileHead and CompileStatement recurse over the lexer's tokens: a command becomes the action
 * of a transition, and the block after it the state that waits for the next message. Step feeds a
 * message to the machine, whose transitions call RunCommand; that fills in the variable references
 * and passes the command to the host or, for "scene", to RunScene. Compile comes first, since it
 * builds the transitions and the leaves Step tests. Answers are carried between steps in vars_ and
 * pendingVars_.
 */
#include "behavior/CInterpreter.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <exception>

#include "behavior/CLex.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/HtmlEscape.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "gfx/stage/SceneStage.h"

namespace FsmScript {

namespace {

const char kNotAFunction[] = "not a function!";
const char kNoOpenBrace[] = "not match '{'.";
const char kBlockNotClosed[] = "cannot match '}'.";
const char kBranchNotClosed[] = "not match '}'.";
const char kTooDeep[] = "nested too deep.";

std::string TrimMessage(const std::string& text)
{
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    // Some character is not blank, so the search from the end succeeds too: " yes\n" gives first
    // 1, last 3 and a length of 3.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The decimal integer at the start of the text (an optional sign, then digits; 0 without any),
// held at the ends of the int range.
int LeadingInt(const std::string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held at each digit, so the value cannot overflow however long the text is. The extra 1
        // leaves room for INT_MIN: "-2147483648" needs 2147483648 before the sign is applied.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

CInterpreter::Arguments::iterator FindContaining(CInterpreter::Arguments& list, const char* part)
{
    // Finds the first parameter holding the part anywhere, not just at its start; callers that
    // erase it leave a second one in the list.
    return std::find_if(list.begin(), list.end(), [part](const std::string& s) { return Contains(s, part); });
}

bool IsLink(const std::string& parameter)
{
    return Contains(parameter, "<A") || Contains(parameter, "<a");
}

// The number an "actor=" parameter gives; 1 when it does not give exactly one.
int ActorOf(const std::string& parameter)
{
    std::vector<std::string> pieces;
    return SplitString(pieces, parameter, "actor=", true) == 1 ? LeadingInt(pieces[0]) : 1;
}

std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The commands whose parameters become the text of a speech bubble or prompt.
bool ShownInBubble(const std::string& command)
{
    // The words are looked for anywhere in the name, so a longer name holding one of them counts
    // too.
    return Contains(command, "say") || Contains(command, "choose") || Contains(command, "input");
}

// Reads "name=value,..." into a record when it names the key (the action or the effect).
bool ReadKeyed(const std::string& parameter, const char* key, ActorAction& record)
{
    std::map<std::string, std::string> pairs;
    ParseKeyValueList(parameter, pairs);
    auto named = pairs.find(key);
    if (named == pairs.end())
        return false;
    record.name = named->second;
    // The key's own pair goes, so params holds only the rest: "action=wave,speed=2" gives the name
    // wave and the one parameter speed.
    pairs.erase(named);
    record.params = std::move(pairs);
    return true;
}

}  // namespace

CInterpreter::CInterpreter(CLex* lexer, CFI* host) : lexer_(lexer), host_(host), machine_(kInitialState, kEndState) {}

CInterpreter::~CInterpreter() = default;

bool CInterpreter::Compile(const std::string& scriptName, std::vector<ActorAction>* actions,
                           std::vector<VarRef>* varRefs, std::vector<std::string>* commandNames,
                           std::vector<int>* actors)
{
    machine_.Reset();
    // Action ids start again at 0, and the first state made for a block is 1.
    actionCounter_ = 0;
    stateCounter_ = 0;
    headTarget_ = 0;
    leaves_.clear();
    // Only the action list is required; the other three may be null and are tested before each
    // use.
    if (!actions || !lexer_ || !lexer_->SelectScript(scriptName))
        return false;

    // The lists belong to the caller and are only written while compiling.
    struct Lists {
        CInterpreter* self;
        ~Lists()
        {
            // Runs however the function returns, so no later call can write to a list the caller
            // may have destroyed.
            self->actions_ = nullptr;
            self->varRefs_ = nullptr;
            self->commandNames_ = nullptr;
            self->actors_ = nullptr;
        }
    } lists{this};
    actions_ = actions;
    varRefs_ = varRefs;
    commandNames_ = commandNames;
    actors_ = actors;
    try {
        CompileBlock(std::string(), kInitialState, 0);
    } catch (const std::exception&) {
        return false;
    }
    // What follows the script's block is ignored, and taken: a script is compiled once.
    while (lexer_->PopToken()) {
    }
    return true;
}

// Compiles one command and the branches that follow it, reached from the state by the label, or by
// default when the label is empty. For the tokens ask { yes { bye } }, with yes a Text, ask leads
// from the initial state to state 1, and yes leads from state 1 to the end state and runs bye.
void CInterpreter::CompileBlock(const std::string& label, int from, int depth)
{
    // Nested blocks recurse through CompileStatement, so this limit also bounds the call stack.
    if (depth > kMaxDepth)
        throw kTooDeep;
    CompileHead(label, from, depth);
    TokenPtr next = lexer_->PeekToken();
    // The closing brace is the enclosing rule's.
    if (next && next->kind == CloseBlock)
        return;
    lexer_->PopToken();  // the head made sure this is the '{'
    // Copied because nested heads overwrite headTarget_, while the branches of this block must all
    // start from the same state.
    const int state = headTarget_;
    bool last = false;
    while (!last && CompileStatement(state, depth, last)) {
    }
    ExpectClose(kBlockNotClosed);
}

// Reads a command with its parameters and looks at the brace after them without taking it. A '{'
// means branches follow and a new state is needed; a '}' means nothing follows and the command
// leads to the end state. The choice goes to CompileBlock through headTarget_.
void CInterpreter::CompileHead(const std::string& label, int from, int depth)
{
    TokenPtr token = lexer_->PeekToken();
    if (token && token->kind == CloseBlock) {
        // headTarget_ is not set here: CompileBlock sees the same '}' and returns before reading
        // it.
        AddEndTransition(from);
        return;
    }
    if (!token || token->kind != Command)
        throw kNotAFunction;
    lexer_->PopToken();
    Arguments arguments{token->text};
    for (TokenPtr next = lexer_->PeekToken(); next && next->kind == Param; next = lexer_->PeekToken()) {
        arguments.push_back(next->text);
        lexer_->PopToken();
    }
    TokenPtr next = lexer_->PeekToken();
    if (!next || (next->kind != OpenBlock && next->kind != CloseBlock))
        throw kNoOpenBrace;
    const int target = next->kind == OpenBlock ? ++stateCounter_ : kEndState;
    headTarget_ = target;
    CompileCommand(from, label, target, arguments, depth);
}

// Compiles one branch of the state. A Text is the message the branch answers, and a bare '{' opens
// the default branch. On any other token it returns false without taking it, and the caller's
// ExpectClose decides whether it is the right one.
bool CInterpreter::CompileStatement(int state, int depth, bool& last)
{
    TokenPtr token = lexer_->PeekToken();
    if (!token)
        return false;
    switch (token->kind) {
    case Text: {
        lexer_->PopToken();
        TokenPtr open = lexer_->PeekToken();
        if (!open || open->kind != OpenBlock)
            throw kNoOpenBrace;
        lexer_->PopToken();
        CompileBlock(token->text, state, depth + 1);
        ExpectClose(kBranchNotClosed);
        return true;
    }
    case OpenBlock:
        lexer_->PopToken();
        CompileBlock(std::string(), state, depth + 1);
        ExpectClose(kBranchNotClosed);
        return true;
    case Command:
        CompileBlock(std::string(), state, depth + 1);
        // After a command written straight into the block only the enclosing '}' may follow, so
        // the caller's loop ends here.
        last = true;
        return true;
    default: return false;
    }
}

void CInterpreter::ExpectClose(const char* error)
{
    TokenPtr next = lexer_->PeekToken();
    if (!next || next->kind != CloseBlock)
        throw error;
    lexer_->PopToken();
}

void CInterpreter::AddEndTransition(int from)
{
    // An empty branch ends the script on any message without a transition of its own.
    machine_.SetDefaultTarget(from, kEndState);
    if (from != kEndState)
        leaves_.erase(from);
    leaves_.insert(kEndState);
}

// Turns a command into a transition with its action and fills the caller's lists on the way. The
// actor, action and effect parameters move into fields of their own, so RunCommand need not look
// for them again.
void CInterpreter::CompileCommand(int from, const std::string& label, int target, const Arguments& source, int depth)
{
    Arguments arguments = source;
    // Only the list gets the name in lower case; the command that runs keeps its spelling.
    if (commandNames_)
        commandNames_->push_back(LowerAscii(arguments.front()));
    if (varRefs_) {
        for (const std::string& argument : arguments) {
            // A command with this argument is listed as "say", though it still runs under its own
            // name.
            if (argument == "delactor" && commandNames_)
                commandNames_->back() = "say";
            CollectVarRefs(argument, *varRefs_);
        }
    }

    CompiledCommand command;
    command.name = arguments.front();
    command.parameters.assign(arguments.begin() + 1, arguments.end());
    // "scene" knows only "effect=" and "close=": anything else it lists as an error.
    if (command.name != "scene") {
        // The registered action's actor is the one written in the script; a reference there
        // reads as 0 until the command runs.
        int writtenActor = 1;
        auto actorParameter = FindContaining(command.parameters, "actor=");
        if (actorParameter != command.parameters.end()) {
            writtenActor = ActorOf(*actorParameter);
            command.hasActorParameter = true;
            command.actorParameter = *actorParameter;
            command.parameters.erase(actorParameter);
        }
        auto actionParameter = FindContaining(command.parameters, "action=");
        if (actionParameter != command.parameters.end()) {
            if (ReadKeyed(*actionParameter, "action", command.action)) {
                command.hasAction = true;
                command.actionIsLink = IsLink(*actionParameter);
                command.action.actor = writtenActor;
                // Ids follow the order of compiling, and a command is compiled before its
                // branches, so its action has a lower id than theirs.
                command.action.actionId = actionCounter_++;
                // Only the registered record knows its depth; the host chains clips on the
                // run-time record's depth 0.
                actions_->push_back(command.action);
                actions_->back().depth = depth;
            }
            // Removed even when no action could be read from it, so the host does not get it as an
            // ordinary parameter.
            command.parameters.erase(actionParameter);
        }
    }
    auto effectParameter = FindContaining(command.parameters, "effect=");
    if (effectParameter != command.parameters.end()) {
        // Set even when no effect can be read, so that RunScene then stops instead of going on to
        // look for "close=".
        command.effectParameter = true;
        command.hasEffect = ReadKeyed(*effectParameter, "effect", command.effect);
        command.effectIsLink = IsLink(*effectParameter);
        command.parameters.erase(effectParameter);
    }
    // One entry per command, in step with commandNames_. Without an action it is 1, whatever the
    // actor parameter says.
    if (actors_)
        actors_->push_back(command.hasAction ? command.action.actor : 1);

    // The action calls back into this object, so the interpreter must stay at its address while
    // the machine can run.
    const Action run(this, &CInterpreter::RunCommand, command);
    // A Text token with empty text also ends up as the default transition.
    if (!label.empty())
        machine_.AddTransition(from, label, target, run);
    else
        machine_.SetDefaultTransition(from, target, run);
    // A state with a way out is no leaf. The target counts as one until its own block, compiled
    // after this, adds a transition from it.
    if (target != from)
        leaves_.erase(from);
    leaves_.insert(target);
}

// Gives the machine one message and returns true when the talk is over: nothing matched, the end
// state was reached, or the new state has no way out.
bool CInterpreter::Step(const std::string& message, TextOrigin origin)
{
    lastMessage_ = TrimMessage(message);
    const Variable answer{lastMessage_, origin == TextOrigin::Outside};
    // Names left waiting by "var=" parameters get this answer before Process, so the commands it
    // runs can already use them.
    for (const std::string& name : pendingVars_)
        vars_[name] = answer;
    vars_["result"] = answer;
    // Cleared before Process, because the commands run there may add names that wait for the next
    // message.
    pendingVars_.clear();

    if (machine_.Process(lastMessage_) == Machine::kNoMatch)
        return true;
    const int state = machine_.GetCurrentState();
    return state == kEndState || leaves_.count(state) != 0;
}

std::string CInterpreter::GetVar(const std::string& name) const
{
    auto found = vars_.find(name);
    return found == vars_.end() ? std::string() : found->second.value;
}

// The command comes by value: the substitutions change this copy only, and the transition keeps
// its references to be resolved afresh on another run.
void CInterpreter::RunCommand(CompiledCommand command, int)
{
    const bool shown = ShownInBubble(command.name);
    ResolveParams(command.parameters, shown);
    int actor = 1;
    if (command.hasActorParameter) {
        ResolveParam(command.actorParameter, shown);
        actor = ActorOf(command.actorParameter);
    }
    if (command.hasAction) {
        if (!command.actionIsLink)
            ResolveKeyed(command.action, shown);
        command.action.actor = actor;
    }
    if (command.hasEffect) {
        if (!command.effectIsLink)
            ResolveKeyed(command.effect, shown);
        // An effect whose name resolves to nothing is dropped; a "scene" command then does
        // nothing.
        command.hasEffect = !command.effect.name.empty();
    }
    if (command.name == "scene") {
        RunScene(command);
        return;
    }
    if (host_)
        host_->OnCommand(command.name, command.parameters, actor, command.hasAction ? &command.action : nullptr,
                         command.hasEffect ? &command.effect : nullptr);
}

// Plays an effect or closes viewers, not both. Beside a usable effect any other parameter,
// "close=" included, is listed as an error and the effect is not played.
void CInterpreter::RunScene(CompiledCommand& command)
{
    SceneStage* stage = host_ ? host_->Scenes() : nullptr;
    Arguments& parameters = command.parameters;
    if (command.effectParameter) {
        if (!command.hasEffect)
            return;
        if (!parameters.empty()) {
            ListSceneErrors(parameters);
            return;
        }
        // Has to come before OnSceneEffect, whose host is promised a ready timeline.
        if (stage)
            stage->SetGlobalTimelineReady();
        if (host_)
            host_->OnSceneEffect(command.effect);
        return;
    }

    auto closeParameter = FindContaining(parameters, "close=");
    if (closeParameter != parameters.end()) {
        std::vector<std::string> pieces;
        SplitString(pieces, *closeParameter, "close=", true);
        for (const std::string& piece : pieces) {
            const int index = LeadingInt(piece);
            // Viewers are numbered from 0. An index out of range is skipped and the others are
            // still closed.
            if (stage && index >= 0 && index < stage->GlobalViewerCount())
                stage->CloseGlobalViewer(index);
        }
        // Taken out so that only what "scene" does not know is left to be listed.
        parameters.erase(closeParameter);
    }
    if (!parameters.empty())
        ListSceneErrors(parameters);
}

void CInterpreter::ListSceneErrors(const Arguments& parameters)
{
    Log(LogLevel::kError, LogTag::kTlk, ConsoleColor::kBrightRed, "#scene parameter contains error, params are :\n");
    for (size_t i = 0; i < parameters.size(); ++i)
        Log(LogLevel::kError, LogTag::kNone, ConsoleColor::kBrightRed, "    %i : %s\n", static_cast<int>(i),
            parameters[i].c_str());
}

void CInterpreter::ResolveParams(Arguments& parameters, bool shownInBubble)
{
    for (std::string& parameter : parameters)
        ResolveParam(parameter, shownInBubble);
}

void CInterpreter::ResolveParam(std::string& parameter, bool shownInBubble)
{
    // A link is the script's own markup: kept as written.
    if (IsLink(parameter))
        return;
    std::vector<std::string> pieces;
    if (SplitString(pieces, parameter, "=", true) == 2 && pieces[0] == "var") {
        // "var=mood" stores the next message as mood. The parameter itself stays in the list the
        // host receives.
        pendingVars_.push_back(pieces[1]);
        return;
    }
    std::vector<VarRef> references;
    // Collected before anything is replaced, so a reference that appears only inside a value is
    // not resolved in turn.
    CollectVarRefs(parameter, references);
    for (const VarRef& reference : references)
        ReplaceVarRef(parameter, reference, ResolveVar(reference, shownInBubble));
}

// Resolves the name and the values of an action or effect; the keys stay as written.
void CInterpreter::ResolveKeyed(ActorAction& keyed, bool shownInBubble)
{
    auto resolve = [&](std::string& value) {
        std::vector<VarRef> references;
        CollectVarRefs(value, references);
        for (const VarRef& reference : references)
            ReplaceVarRef(value, reference, ResolveVar(reference, shownInBubble));
    };
    resolve(keyed.name);
    for (auto& pair : keyed.params)
        resolve(pair.second);
}

// The script's variables come before the host's texts and are found by name alone, so <mood> and
// <%mood> give the same one. With neither a variable nor a host the result is empty. Other
// commands than those shown in a bubble get outside text unescaped.
std::string CInterpreter::ResolveVar(const VarRef& reference, bool shownInBubble)
{
    std::string value;
    bool outside = false;
    auto held = vars_.find(reference.name);
    if (held != vars_.end()) {
        value = held->second.value;
        outside = held->second.outside;
    } else if (host_) {
        value = host_->ResolveText(reference);
        outside = host_->IsOutsideText(reference);
    }
    return shownInBubble && outside ? EscapeHtmlText(value) : value;
}

// Adds the references of the text to the list, each once, and returns the size of the whole list,
// earlier entries included. In "Hi <name>, <%mood>" the pieces "name>, " and "%mood>" give a plain
// name and a mood that is not plain.
int CInterpreter::CollectVarRefs(const std::string& text, std::vector<VarRef>& list)
{
    std::vector<std::string> pieces;
    SplitString(pieces, text, "<", true);
    for (const std::string& piece : pieces) {
        const size_t close = piece.find('>');
        if (close == std::string::npos)
            continue;
        VarRef reference;
        // The piece holds a '>', so it has a first character to test.
        reference.plain = piece[0] != '%';
        reference.name = reference.plain ? piece.substr(0, close) : piece.substr(1, close - 1);
        if (std::find(list.begin(), list.end(), reference) == list.end())
            list.push_back(reference);
    }
    return static_cast<int>(list.size());
}

void CInterpreter::ReplaceVarRef(std::string& parameter, const VarRef& reference, const std::string& value)
{
    const std::string form = reference.TextForm();
    // The search goes on behind the inserted value, so a value that holds the same reference
    // cannot keep the loop running.
    for (size_t at = parameter.find(form); at != std::string::npos; at = parameter.find(form, at + value.size()))
        parameter.replace(at, form.size(), value);
}

}  // namespace FsmScript
