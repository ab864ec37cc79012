// What the talk-script interpreter hands to its host (the behaviour that plays the script): the
// records of a variable reference and of an actor action or scene effect, and the host interface
// through which commands run and unknown variables are resolved.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace FsmScript {

class SceneStage;

// A reference written in a parameter: "<name>" (plain) or "<%name>". The name may hold "=" and a
// default text, which the host interprets.
struct VarRef {
    bool plain = true;
    std::string name;

    std::string TextForm() const { return (plain ? "<" : "<%") + name + ">"; }
    bool operator==(const VarRef& other) const { return plain == other.plain && name == other.name; }
};

// An actor's action of a command ("action=NAME,key=value,..."), or a scene effect ("effect=...").
struct ActorAction {
    std::string name;
    int actor = 0;
    int depth = 0;
    int actionId = 0;
    std::map<std::string, std::string> params;
};

class CFI {
public:
    // A "scene" command whose only parameter was an effect; the global timeline is ready.
    virtual void OnSceneEffect(const ActorAction& effect) = 0;
    // Any other command, its parameters substituted and without its actor, action and effect
    // parameters (and the action id); action and effect are null when the command has none.
    virtual void OnCommand(const std::string& name, const std::vector<std::string>& parameters, int actor,
                           const ActorAction* action, const ActorAction* effect) = 0;
    // The text for a reference the script's own variables do not hold; may be empty.
    virtual std::string ResolveText(const VarRef& reference) = 0;
    // Whether the text ResolveText gives for the reference came from outside the program (a
    // buddy's data, the server's): bubbles then show it escaped, so it cannot add markup or links.
    // The program's own texts (its tables, its scripts) are used as they are.
    virtual bool IsOutsideText(const VarRef&) { return false; }
    // The graphics server's global timeline and viewers that "scene" reaches; null: none.
    virtual SceneStage* Scenes() { return nullptr; }

protected:
    ~CFI() = default;
};

}  // namespace FsmScript
