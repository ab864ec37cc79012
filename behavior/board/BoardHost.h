// What the event boards ask of the behaviour server they belong to. The server implements it; a
// board made without one stands alone (its own actors, no tallies, no learned words).
#pragma once

#include "behavior/board/EventQueue.h"

class BehControl;
class DashBoardBase;
class LearnedWords;
class ScriptVal;

class BoardHost : public EventQueue::Behaviours {
public:
    // The pet's board: NPC actors and released actors live there.
    virtual DashBoardBase* PetBoard() = 0;
    // Lets go of the actor's slot in the server's scenes.
    virtual void ReleaseActor(int actor) = 0;
    // The host of the pets on the desktop (event table, word table); may be null.
    virtual BehControl* Control() = 0;
    // The behaviour context's variables, where the emotion tallies live; may be null.
    virtual ScriptVal* ContextVars() = 0;
    // The owner's learned words as the game server keeps them.
    virtual LearnedWords& Words() = 0;

protected:
    ~BoardHost() = default;
};
