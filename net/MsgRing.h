// A fixed ring of 1,024 message slots between exactly one producer thread and one consumer thread.
// No lock: a slot belongs to the producer while its free flag is set and to the consumer while it
// is clear; the flag is published with release ordering after the message is complete and read
// with acquire ordering before the message is touched. Each cursor is touched by one side only.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

template <class Message>
class MsgRing {
public:
    static constexpr size_t kCapacity = 1024;

    MsgRing() : slots_(new Slot[kCapacity]) {}
    MsgRing(const MsgRing&) = delete;
    MsgRing& operator=(const MsgRing&) = delete;

    size_t Capacity() const { return kCapacity; }

    // Producer side. False when the ring is full; the message is then not stored.
    bool Push(const Message& message)
    {
        Slot& slot = slots_[write_];
        if (!slot.free.load(std::memory_order_acquire))
            return false;
        slot.message = message;
        slot.free.store(false, std::memory_order_release);
        write_ = (write_ + 1) % kCapacity;
        return true;
    }

    // Consumer side. False when the ring is empty.
    bool Pop(Message& message)
    {
        Slot& slot = slots_[read_];
        if (slot.free.load(std::memory_order_acquire))
            return false;
        message = std::move(slot.message);
        slot.message = Message();
        slot.free.store(true, std::memory_order_release);
        read_ = (read_ + 1) % kCapacity;
        return true;
    }

    // Only while neither side is working on the ring.
    void Clear()
    {
        for (size_t i = 0; i < kCapacity; ++i) {
            slots_[i].message = Message();
            slots_[i].free.store(true, std::memory_order_release);
        }
        write_ = 0;
        read_ = 0;
    }

private:
    struct Slot {
        std::atomic<bool> free{true};
        Message message;
    };

    std::unique_ptr<Slot[]> slots_;
    size_t write_ = 0;  // producer's cursor
    size_t read_ = 0;   // consumer's cursor
};
