/*
 * Gives scripts 32-bit addresses for byte blocks and slot values by registering each block as a
 * range in the handle table. Reads and writes go from an address through the table to a block and
 * offset, and Within then turns these into a pointer and the room left. A failed lookup gives null
 * or 0.
 */
#include "foundation/script/ScriptMemory.h"

#include "foundation/script/ScriptSlot.h"

#include <algorithm>
#include <cstring>

ScriptMemory::ScriptMemory(Kalvent::HandleTable& handles) : handles_(handles) {}

ScriptMemory::~ScriptMemory()
{
    // The table holds raw Block pointers, so the ranges must go before blocks_ is destroyed.
    for (const auto& block : blocks_)
        handles_.RemoveRange(block->address, kKindMemory);
}

uint32_t ScriptMemory::Register(std::unique_ptr<Block> block)
{
    uint32_t address = handles_.AddRange(block.get(), kKindMemory, block->size);
    if (address == 0)
        return 0;
    block->address = address;
    blocks_.push_back(std::move(block));
    return address;
}

uint32_t ScriptMemory::Allocate(uint32_t size)
{
    if (size == 0)
        return 0;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]());
    uint8_t* data = bytes.get();
    return Register(std::make_unique<Block>(Block{data, size, nullptr, 0, std::move(bytes)}));
}

uint32_t ScriptMemory::AddText(const std::string& text)
{
    // The NUL counts, so an empty text still gets a block of one byte.
    uint32_t address = Allocate(uint32_t(text.size() + 1));
    if (address)
        std::memcpy(Access(address, uint32_t(text.size() + 1)), text.c_str(), text.size() + 1);
    return address;
}

void ScriptMemory::Free(uint32_t address)
{
    // Matches the start of a block only; its start plus 4 frees nothing.
    auto it = std::find_if(blocks_.begin(), blocks_.end(), [&](const auto& b) { return b->address == address; });
    if (it == blocks_.end())
        return;
    // Removed before the erase, or the table would point to a destroyed Block.
    handles_.RemoveRange(address, kKindMemory);
    blocks_.erase(it);
}

uint32_t ScriptMemory::MapSlots(std::vector<ScriptSlot>& slots)
{
    if (slots.empty() || slots.size() > UINT32_MAX / 8)
        return 0;
    // A null data pointer and a set slots pointer mark this kind of block for Within.
    return Register(std::make_unique<Block>(Block{nullptr, uint32_t(slots.size() * 8), slots.data(), 0, nullptr}));
}

uint8_t* ScriptMemory::Locate(uint32_t address, uint32_t* room) const
{
    uint32_t offset = 0, size = 0;
    auto* block = static_cast<Block*>(handles_.ResolveRange(address, kKindMemory, &offset, &size));
    if (!block)
        return nullptr;
    return Within(*block, offset, room);
}

uint8_t* ScriptMemory::Within(const Block& block, uint32_t offset, uint32_t* room) const
{
    if (offset >= block.size)
        return nullptr;
    // Offset 3 in a block of 10 bytes leaves a room of 7.
    if (!block.slots) {
        *room = block.size - offset;
        return block.data + offset;
    }
    // An access stays within one slot's value.
    uint32_t within = offset % 8;
    *room = 8 - within;
    // Offset 21 is byte 5 of slot 2 with room 3, so a 4-byte access there fails even when slot 3
    // exists.
    return block.slots[offset / 8].value + within;
}

uint8_t* ScriptMemory::AccessAt(uint32_t address, int64_t offset, uint32_t width) const
{
    uint32_t at = 0, size = 0;
    auto* block = static_cast<Block*>(handles_.ResolveRange(address, kKindMemory, &at, &size));
    if (!block)
        return nullptr;
    // Computed in 64 bits so that it cannot wrap: position 4 with offset -8 gives -4 and is
    // refused.
    int64_t target = int64_t(at) + offset;
    if (target < 0 || target >= int64_t(size))
        return nullptr;
    uint32_t room = 0;
    uint8_t* p = Within(*block, uint32_t(target), &room);
    return p && width <= room ? p : nullptr;
}

uint8_t* ScriptMemory::Access(uint32_t address, uint32_t width) const
{
    uint32_t room = 0;
    uint8_t* p = Locate(address, &room);
    return p && width <= room ? p : nullptr;
}

const char* ScriptMemory::Text(uint32_t address) const
{
    uint32_t room = 0;
    uint8_t* p = Locate(address, &room);
    // The search stops at the room, so a text in a slot has at most 7 characters before its NUL.
    if (!p || !std::memchr(p, 0, room))
        return nullptr;
    return reinterpret_cast<const char*>(p);
}

uint32_t ScriptMemory::Room(uint32_t address) const
{
    uint32_t room = 0;
    return Locate(address, &room) ? room : 0;
}
