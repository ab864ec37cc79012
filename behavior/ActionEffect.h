// A talk script's effect action read as the graphics' scene effect.
#pragma once

#include "gfx/stage/BehStage.h"

namespace FsmScript {
struct ActorAction;
}

SceneEffect EffectFromAction(const FsmScript::ActorAction& effect);
