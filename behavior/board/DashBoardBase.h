// The event board's common part: the named values that talk-script conditions and texts read, the
// table that binds the actor numbers of talk scripts to pets, the executors of talk-script commands
// the board does not run itself, and the filter asked before an event is queued. The pet's board
// (DashBoard) adds the event queue; a buddy's board (DashBoardNet) adds its network frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/script/ScriptVal.h"

class Archive;
class BoardHost;

// What an actor number of a talk script stands for. The second id is carried and written with the
// board, never read by it.
struct ActorSlot {
    int32_t petId = 0;
    int32_t secondId = 0;
    int32_t modelIndex = 1;
};

class DashBoardBase {
public:
    class EventFilter {
    public:
        virtual ~EventFilter() = default;
        // True: the event may be queued.
        virtual bool Check(const ScriptVal& event) = 0;
    };

    class Executor {
    public:
        virtual ~Executor() = default;
        // True when the command (its name, its actor, its parameters) was handled: nobody else is
        // asked. `result` is the text the behaviour keeps.
        virtual bool Execute(const std::string& word, int actor, const std::vector<std::string>& arguments,
                             std::string& result) = 0;
    };

    // Actor numbers 100 to 999 are NPC ids and live on the pet's board.
    static constexpr int kFirstNpcActor = 100;
    static constexpr int kLastNpcActor = 999;

    // `host` is the behaviour server the board belongs to (the pet's board, actor releases); null
    // leaves the board on its own.
    explicit DashBoardBase(BoardHost* host);
    // Frees the values and the tables; the executors and the filter are freed by Clear only.
    virtual ~DashBoardBase();
    DashBoardBase(const DashBoardBase&) = delete;
    DashBoardBase& operator=(const DashBoardBase&) = delete;

    virtual std::string TranslateText(const std::string& key, const std::string& defaultText);
    // Takes the event (true) or leaves it to the caller (false).
    virtual bool AddEvent(ScriptVal* event);
    // The next event to take, which the caller then owns; null when there is none.
    virtual ScriptVal* NextEvent();
    virtual int EventCount();
    ScriptVal& GetVars() { return values_; }
    // "delactor" as first parameter releases the command's actor; otherwise the executors in turn.
    virtual bool ExecuteCommand(const std::string& name, int actor, const std::vector<std::string>& params,
                                std::string& out);
    // "<RT>" gives "<BR>"; every other tag nothing (false).
    virtual bool TranslateTag(const std::string& tag, std::string& out);
    // Deletes the executors and the filter.
    virtual void Clear();
    // Forgets the filter without deleting it.
    virtual bool ResetFilter();

    // Deletes the installed filter and installs this one (null: none).
    void SetEventFilter(EventFilter* filter);
    // The board owns the executor from now on; one already in the chain is not added again.
    void AddExecutor(Executor* executor);

    // Actor numbers 100 to 999 are looked up on the pet's board, whichever board is asked.
    ActorSlot* FindActor(int actor);
    int GetActorId(int actor);
    int GetActorModel(int actor);
    void SetActorId(int actor, int id);
    void AddNpcActor(int id);
    // Erases the slot of this board.
    void RemoveActor(int actor);
    // Copies slots 0, 1 and 2 into the other board, where they must exist.
    void CopyActorsTo(DashBoardBase& board);

    // The text form of a value: numbers in decimal (floats with six decimals), texts as they are;
    // false when there is no value of that name or it is a byte block.
    static bool ValueText(const ScriptVal& values, const std::string& name, std::string& out);

protected:
    // The travelling form: actors 0 to 2 as 36 bytes, then the values' frame. Reading returns false
    // when a part is short or damaged; DashBoardNet offers it.
    bool Serialize(Archive& archive);

    // Where actor numbers of NPCs and released actors live: the host's pet board, else this one.
    DashBoardBase& PetBoard();
    bool FilterAccepts(const ScriptVal& event) const;

    BoardHost* host_;

private:
    bool ReadFrame(Archive& archive);
    void WriteFrame(Archive& archive);

    ScriptVal values_;
    std::map<int, ActorSlot> actors_;
    std::vector<Executor*> executors_;
    EventFilter* filter_ = nullptr;
};
