/*
 * Keeps one process-wide stage pointer, unowned; Installed returns null until Install sets it.
 */
#include "behavior/SceneStage.h"

namespace FsmScript {

namespace {

SceneStage* g_stage = nullptr;

}  // namespace

void SceneStage::Install(SceneStage* stage)
{
    g_stage = stage;
}

SceneStage* SceneStage::Installed()
{
    return g_stage;
}

}  // namespace FsmScript
