// The loaded program of a compiled script and the machine that runs it. The image is checked as
// it is read: sizes, magic numbers, versions, every slot, function and instruction index, and the
// libraries it binds; anything out of place refuses the image with a logged reason. While a
// script runs, every address it follows is resolved and bounds-checked (ScriptMemory); a fault
// ends that run with a logged error and leaves memory untouched.
#pragma once

#include "foundation/script/CFuncCall.h"
#include "foundation/script/ScriptEnvironment.h"
#include "foundation/script/ScriptMemory.h"
#include "foundation/script/ScriptSlot.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CRunnerImpl {
public:
    explicit CRunnerImpl(const ScriptEnvironment& env);
    ~CRunnerImpl();
    CRunnerImpl(const CRunnerImpl&) = delete;
    CRunnerImpl& operator=(const CRunnerImpl&) = delete;

    // Loads an image (copying what it keeps); false when the image is refused.
    bool Load(const void* image, size_t size);
    bool IsLoaded() const { return loaded_; }

    // "!Global" and then the named function; false when not loaded or a run ended by a fault.
    bool Run(const char* name);
    // "!Global", then the named function with the arguments, which must match its parameters.
    bool Call(const std::vector<ScriptSlot>& args, const char* name);

    // Instructions one Run or Call may execute, "!Global" included, before the run is ended as a
    // fault; 0, the default, sets no limit. For hosts that run images they cannot vouch for.
    void SetStepLimit(uint64_t steps) { stepLimit_ = steps; }
    uint64_t StepLimit() const { return stepLimit_; }

    // Table index of the first entry with this name (compared with case), or -1.
    int FindFunction(const char* name) const;

    // Inspection for the host and tests.
    size_t SlotCount() const { return slots_.size(); }
    ScriptSlot& Slot(size_t i) { return slots_[i]; }
    const ScriptSlot& Result() const { return result_; }
    const std::vector<ScriptEntry>& Functions() const { return entries_; }
    const std::vector<int32_t>& Params(size_t function) const;
    int StackDepth() const { return top_ + 1; }
    size_t StackCapacity() const { return stack_.size(); }
    const ScriptSlot& StackEntry(int i) const { return stack_[size_t(i)]; }
    ScriptMemory& Memory() { return memory_; }
    // Address of a slot's value, as kOpAddressOf gives it.
    uint32_t SlotAddress(size_t i) const { return slotsAddress_ ? slotsAddress_ + uint32_t(i * 8) : 0; }
    const std::string& LastError() const { return error_; }

    // Deepest nesting of script calls before a run is ended (runaway recursion).
    static constexpr size_t kMaxCallDepth = 4096;
    // Largest array buffer an image may ask for.
    static constexpr uint32_t kMaxArrayBytes = 16u << 20;
    // Most memory the slots of one image may ask for together (array buffers and texts): far
    // above what the action models need, far below what a few kilobytes of records could claim.
    static constexpr uint64_t kMaxImageBytes = 64u << 20;

private:
    struct Instruction {
        uint32_t opcode;
        int32_t a, b, c, d;
    };
    // An instruction decoded at load: its handler and its operands' slots.
    struct Op {
        uint32_t code;  // the opcode, or a handler settled for its operands' types
        uint32_t opcode;
        int32_t a, b, c, d;
        ScriptSlot* A;
        ScriptSlot* B;
        ScriptSlot* C;
        ScriptSlot* D;
    };
    struct Frame {
        int32_t function;
        uint32_t returnPc;
        ScriptSlot* d;
        std::vector<ScriptSlot> saved;
        bool hasSaved;
    };

    class Reader;
    bool LoadData(Reader& r);
    bool LoadCode(Reader& r);
    bool LoadImports(Reader& r);
    bool Validate();
    void Decode();
    bool Refuse(const std::string& why);

    void StartBudget();
    bool RunFunction(int32_t index);
    bool Execute(size_t baseDepth);
    bool Generic(const Op& op, size_t baseDepth, bool& finished);
    // A script call takes its arguments from the operand stack; a host entry has set them.
    bool Enter(int32_t function, ScriptSlot* d, bool takeArguments);
    void Leave(bool deliver);
    bool Fault(const std::string& why);
    bool Pop(ScriptSlot*& entry);
    void Push(const ScriptSlot& s);

    bool Arith(const Op& op);
    bool Compound(const Op& op);
    bool NativeCall(const Op& op);
    // kOpLoadElement and kOpStoreElement: one element of A's buffer, read into D or written from C.
    bool Element(const Op& op);
    bool CopyText(const Op& op);
    bool Deref(const Op& op);
    void Step(const Op& op);
    void Compare(const Op& op);
    void Shift(const Op& op);
    void Bitwise(const Op& op);
    void Set(const Op& op);
    void Negate(const Op& op);
    void Complement(const Op& op);

    ScriptEnvironment env_;
    ScriptMemory memory_;

    // The loaded program.
    std::vector<ScriptSlot> slots_;
    std::vector<std::vector<int32_t>> params_;  // by function index
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> pendingParams_;
    std::vector<Instruction> code_;
    std::vector<Op> ops_;
    std::vector<ScriptEntry> entries_;
    std::vector<uint32_t> textResults_;  // last text each native returned
    uint32_t ownFunctions_ = 0;
    uint32_t slotsAddress_ = 0;
    bool loaded_ = false;

    // The machine.
    uint32_t pc_ = 0;
    ScriptSlot result_;
    std::vector<ScriptSlot> stack_;
    int top_ = -1;
    uint64_t stepLimit_ = 0;
    uint64_t stepsLeft_ = 0;  // of the current Run or Call
    std::vector<Frame> frames_;
    std::vector<uint32_t> active_;  // activations per function
    CRunDllCall call_;
    std::string error_;
};
