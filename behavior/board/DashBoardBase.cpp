/*
 * Holds the values, actor slots, executors and filter shared by the boards. Actor lookups go
 * through FindActor, which sends NPC numbers to the pet's board and all others to this one.
 * Commands run down the executor chain until one handles them. Serialize carries the three
 * travelling actors and the values in a fixed order, which WriteFrame and ReadFrame must keep
 * alike. Executors and filter are owned through raw pointers, so Clear has to run before the board
 * is destroyed.
 */
#include "behavior/board/DashBoardBase.h"

#include <algorithm>
#include <cstdio>

#include "behavior/board/BoardHost.h"
#include "foundation/core/LittleEndian.h"
#include "foundation/sys/Archive.h"
#include "foundation/sys/SysChecksum.h"

namespace {

constexpr int kTravellingActors = 3;
// Three little-endian 32-bit numbers for each actor: pet id, second id, model index.
constexpr int kActorBytes = 12;

bool IsNpcActor(int actor)
{
    return actor >= DashBoardBase::kFirstNpcActor && actor <= DashBoardBase::kLastNpcActor;
}

}  // namespace

DashBoardBase::DashBoardBase(BoardHost* host) : host_(host)
{
    // Slots 0 to 2 exist from the start because SetActorId and CopyActorsTo fill only slots that
    // are there.
    for (int actor = 0; actor < kTravellingActors; ++actor)
        actors_[actor] = ActorSlot{0, 0, 1};
}

DashBoardBase::~DashBoardBase() = default;

std::string DashBoardBase::TranslateText(const std::string&, const std::string& defaultText)
{
    return defaultText;
}

bool DashBoardBase::AddEvent(ScriptVal* event)
{
    return event && FilterAccepts(*event);
}

ScriptVal* DashBoardBase::NextEvent()
{
    return nullptr;
}

int DashBoardBase::EventCount()
{
    return 0;
}

bool DashBoardBase::ExecuteCommand(const std::string& name, int actor, const std::vector<std::string>& params,
                                   std::string& out)
{
    // Only the first parameter is tested, whatever the command's name. The slot is erased on the
    // pet's board even when another board runs the command.
    if (!params.empty() && params[0] == "delactor") {
        if (host_)
            host_->ReleaseActor(actor);
        PetBoard().RemoveActor(actor);
        return true;
    }
    // Asked in the order they were added, so an earlier executor can keep a command from later
    // ones.
    for (Executor* executor : executors_)
        if (executor->Execute(name, actor, params, out))
            return true;
    return false;
}

bool DashBoardBase::TranslateTag(const std::string& tag, std::string& out)
{
    out = tag == "<RT>" ? "<BR>" : "";
    return !out.empty();
}

void DashBoardBase::Clear()
{
    for (Executor* executor : executors_)
        delete executor;
    executors_.clear();
    // The pointer must be reset: FilterAccepts would otherwise call a deleted filter, and a second
    // Clear would delete it again. With null, events pass.
    delete filter_;
    filter_ = nullptr;
}

bool DashBoardBase::ResetFilter()
{
    filter_ = nullptr;
    return true;
}

void DashBoardBase::SetEventFilter(EventFilter* filter)
{
    // Installing the filter that is already there must not delete it, or the board would keep a
    // dead pointer.
    if (filter_ != filter)
        delete filter_;
    filter_ = filter;
}

void DashBoardBase::AddExecutor(Executor* executor)
{
    // A duplicate entry would be deleted twice by Clear.
    if (executor && std::find(executors_.begin(), executors_.end(), executor) == executors_.end())
        executors_.push_back(executor);
}

bool DashBoardBase::FilterAccepts(const ScriptVal& event) const
{
    return !filter_ || filter_->Check(event);
}

DashBoardBase& DashBoardBase::PetBoard()
{
    DashBoardBase* pet = host_ ? host_->PetBoard() : nullptr;
    return pet ? *pet : *this;
}

ActorSlot* DashBoardBase::FindActor(int actor)
{
    // Actor 99 is looked up here, actor 100 on the pet's board. The returned pointer stays good
    // while other actors come and go, since map entries do not move, but ends when this actor is
    // removed.
    DashBoardBase& board = IsNpcActor(actor) ? PetBoard() : *this;
    auto found = board.actors_.find(actor);
    return found == board.actors_.end() ? nullptr : &found->second;
}

int DashBoardBase::GetActorId(int actor)
{
    const ActorSlot* slot = FindActor(actor);
    return slot ? slot->petId : 0;
}

int DashBoardBase::GetActorModel(int actor)
{
    const ActorSlot* slot = FindActor(actor);
    return slot ? slot->modelIndex : 0;
}

void DashBoardBase::SetActorId(int actor, int id)
{
    // An unknown actor is ignored; no slot is created for it.
    if (ActorSlot* slot = FindActor(actor))
        slot->petId = id;
}

void DashBoardBase::AddNpcActor(int id)
{
    // Written to this board and replacing any slot of that number. FindActor looks for 100 to 999
    // on the pet's board, so an NPC has to be added there to be found.
    actors_[id] = ActorSlot{id, id, 1};
}

void DashBoardBase::RemoveActor(int actor)
{
    actors_.erase(actor);
}

void DashBoardBase::CopyActorsTo(DashBoardBase& board)
{
    for (int actor = 0; actor < kTravellingActors; ++actor) {
        auto from = actors_.find(actor);
        auto to = board.actors_.find(actor);
        // A slot missing on either side is skipped, and the target keeps what it had.
        if (from != actors_.end() && to != board.actors_.end())
            to->second = from->second;
    }
}

bool DashBoardBase::ValueText(const ScriptVal& values, const std::string& name, std::string& out)
{
    const Packet::CKeyPair* value = values.Find(ic_string(name.c_str()));
    if (!value)
        return false;
    char buffer[64];
    // Signed and unsigned tags are printed apart so that 4294967295 and -1, equal as 32 bits, keep
    // their own text.
    switch (value->type) {
    case Packet::kTagUInt8:
    case Packet::kTagUInt16:
    case Packet::kTagULong:
    case Packet::kTagUInt: {
        uint32_t n = 0;
        value->GetUInt(n);
        std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(n));
        break;
    }
    case Packet::kTagInt8:
    case Packet::kTagInt16:
    case Packet::kTagLong:
    case Packet::kTagInt: {
        int32_t n = 0;
        value->GetInt(n);
        std::snprintf(buffer, sizeof buffer, "%i", static_cast<int>(n));
        break;
    }
    case Packet::kTagFloat:
    case Packet::kTagDouble: {
        double d = 0;
        value->GetDouble(d);
        std::snprintf(buffer, sizeof buffer, "%f", d);
        break;
    }
    // Returns directly, so a text is not cut to the size of the number buffer.
    case Packet::kTagString: return value->GetString(out);
    default: return false;
    }
    out = buffer;
    return true;
}

bool DashBoardBase::Serialize(Archive& archive)
{
    if (archive.IsReading())
        return ReadFrame(archive);
    WriteFrame(archive);
    return true;
}

void DashBoardBase::WriteFrame(Archive& archive)
{
    unsigned char bytes[kTravellingActors * kActorBytes];
    for (int actor = 0; actor < kTravellingActors; ++actor) {
        auto found = actors_.find(actor);
        // A slot removed earlier is put back as zeros, in the table as well as in the frame,
        // because the reader expects all three.
        if (found == actors_.end())
            found = actors_.emplace(actor, ActorSlot{0, 0, 0}).first;
        unsigned char* at = bytes + actor * kActorBytes;
        PutLe32(at, static_cast<uint32_t>(found->second.petId));
        PutLe32(at + 4, static_cast<uint32_t>(found->second.secondId));
        PutLe32(at + 8, static_cast<uint32_t>(found->second.modelIndex));
    }
    archive.Write(bytes, sizeof bytes);
    // Must follow the actor bytes, as ReadFrame takes them first.
    values_.Serialize(archive);
}

// The frame comes from a buddy's client: every length is checked against what really arrives, and
// the values frame must hold its own checksum and two equal lengths.
bool DashBoardBase::ReadFrame(Archive& archive)
{
    unsigned char bytes[kTravellingActors * kActorBytes];
    // A short read here leaves the board as it was; failures further down come after the actors
    // have been replaced.
    if (!archive.Read(bytes, sizeof bytes))
        return false;
    for (int actor = 0; actor < kTravellingActors; ++actor) {
        const unsigned char* at = bytes + actor * kActorBytes;
        ActorSlot& slot = actors_[actor];
        slot.petId = static_cast<int32_t>(GetLe32(at));
        slot.secondId = static_cast<int32_t>(GetLe32(at + 4));
        slot.modelIndex = static_cast<int32_t>(GetLe32(at + 8));
    }

    // Emptied before the header is checked, so a refused frame leaves no old values beside the new
    // actors.
    values_.Clear();
    unsigned char header[12];
    // The header is the length, the CRC-32 of those four length bytes, and the length again: for
    // 20 bytes of entries it holds 20, the checksum of that 20, and 20. The checksum does not
    // cover the entries.
    if (!archive.Read(header, sizeof header) || GetLe32(header + 4) != Crc32(header, 4) ||
        GetLe32(header) != GetLe32(header + 8))
        return false;
    const uint32_t length = GetLe32(header);
    // A frame without entries is valid and leaves the values empty.
    if (length == 0)
        return true;
    std::vector<uint8_t> entries;
    if (!ReadBytes(archive, length, entries))
        return false;
    try {
        values_.Parse(entries.data(), entries.size());
    } catch (...) {
        // Parse may throw after storing some entries; clearing keeps a half-read set from being
        // used.
        values_.Clear();
        return false;
    }
    return true;
}
