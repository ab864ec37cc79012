/*
 * Keeps one record per actor number in a map and copies records in and out, so a caller's change
 * counts only after SetCtx.
 */
#include "behavior/ActorCtxMgr.h"

ActorCtxMgr::ActorCtxMgr(int slots) : slots_(slots)
{
    Reset();
}

void ActorCtxMgr::Reset()
{
    contexts_.clear();
    for (int actor = 0; actor < slots_; ++actor)
        contexts_[actor].actor = actor;
}

ActorCtx ActorCtxMgr::GetCtx(int actor)
{
    // An unknown number is added to the map by this lookup.
    ActorCtx& ctx = contexts_[actor];
    ctx.actor = actor;
    return ctx;
}

void ActorCtxMgr::SetCtx(const ActorCtx& ctx)
{
    ActorCtx& stored = contexts_[ctx.actor];
    stored = ctx;
    stored.valid = true;
}
