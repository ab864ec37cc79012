// Memory that compiled scripts can address. A script holds 32-bit values only, so every block it
// may point into (a text, an array's elements, the values of the program's slots) is registered as
// a run of handles in the script handle table: the block's first handle is its address, and the
// address steps through the run like a byte pointer. Each access resolves the handle and checks it
// against the block's end, so a wrong address fails cleanly and touches nothing.
#pragma once

#include "kalvent/HandleTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ScriptSlot;

class ScriptMemory {
public:
    // Handle kind of script memory blocks in the table.
    static constexpr uint8_t kKindMemory = Kalvent::kFirstRuntimeKind;

    explicit ScriptMemory(Kalvent::HandleTable& handles);
    ~ScriptMemory();
    ScriptMemory(const ScriptMemory&) = delete;
    ScriptMemory& operator=(const ScriptMemory&) = delete;

    Kalvent::HandleTable& Handles() { return handles_; }

    // A new zero-filled block of size bytes owned by this memory; its address, or 0 when size is 0.
    uint32_t Allocate(uint32_t size);
    // A block holding a copy of the text and its NUL.
    uint32_t AddText(const std::string& text);
    // Frees a block made by Allocate or AddText; other addresses are ignored.
    void Free(uint32_t address);
    // Makes the values of the slots addressable (8 bytes per slot); the vector must not move while
    // this memory lives. Returns the address of slot 0's value.
    uint32_t MapSlots(std::vector<ScriptSlot>& slots);

    // The bytes at the address when width bytes from it lie inside one block; null otherwise.
    uint8_t* Access(uint32_t address, uint32_t width) const;
    // The bytes at offset bytes from the address, when width bytes from there lie inside the
    // block that holds the address; null otherwise (an index can never reach another block).
    uint8_t* AccessAt(uint32_t address, int64_t offset, uint32_t width) const;
    // A NUL-terminated text at the address that ends inside its block; null otherwise.
    const char* Text(uint32_t address) const;
    // Bytes from the address to the end of its block (0 when the address is not valid).
    uint32_t Room(uint32_t address) const;

private:
    struct Block {
        uint8_t* data;
        uint32_t size;
        ScriptSlot* slots;  // null: contiguous bytes; else the 8-byte values of these slots
        uint32_t address = 0;
        std::unique_ptr<uint8_t[]> owned;  // the bytes of an Allocate block
    };
    // Registers the block under a new address and keeps it; 0 when the table is full.
    uint32_t Register(std::unique_ptr<Block> block);
    uint8_t* Locate(uint32_t address, uint32_t* room) const;
    uint8_t* Within(const Block& block, uint32_t offset, uint32_t* room) const;

    Kalvent::HandleTable& handles_;
    std::vector<std::unique_ptr<Block>> blocks_;
};
