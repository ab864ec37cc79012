/*
 * Turns an action's text parameters into a SceneEffect. A missing parameter takes the fallback
 * given at the call, but one that is present goes through atof or atoi, so text that is not a
 * number reads as 0 and not as the fallback.
 */
#include "behavior/ActionEffect.h"

#include <cstdlib>

#include "behavior/CFI.h"

namespace {

float ParamFloat(const FsmScript::ActorAction& action, const char* name, float fallback)
{
    auto found = action.params.find(name);
    return found == action.params.end() ? fallback : static_cast<float>(std::atof(found->second.c_str()));
}

int ParamInt(const FsmScript::ActorAction& action, const char* name, int fallback)
{
    auto found = action.params.find(name);
    return found == action.params.end() ? fallback : std::atoi(found->second.c_str());
}

}  // namespace

SceneEffect EffectFromAction(const FsmScript::ActorAction& effect)
{
    SceneEffect out;
    out.name = effect.name;
    // Read before "end", because the length is their difference: start 0.5 and end 2.0 give 1.5.
    out.start = ParamFloat(effect, "start", 0.0f);
    // Without "end" the model plays its own length.
    if (effect.params.count("end"))
        out.length = ParamFloat(effect, "end", 0.0f) - out.start;
    // An end before the start is no length at all: the model's own.
    if (out.length < 0.0f)
        out.length = 0.0f;
    out.scale = ParamFloat(effect, "scale", 1.0f);
    out.keepLastFrame = ParamInt(effect, "keepon", 0) != 0;
    out.mirrored = ParamInt(effect, "flip", 0) != 0;
    out.slot = effect.params.count("slot") ? ParamInt(effect, "slot", -1) : -1;
    // hasControl tells a missing "control" from one given as empty text.
    auto control = effect.params.find("control");
    if (control != effect.params.end()) {
        out.hasControl = true;
        out.control = control->second;
    }
    return out;
}
