// The image loader: what a well-formed image becomes, and bad images refused cleanly.
#include "foundation/script/tests/ScriptTestUtil.h"

#include "testing/gtest.h"

#include <cstring>
#include <functional>

namespace {

// One function, no imports, and slots a and b; main leaves 1 + 2 = 3 in a. BadImagesAreRefused
// relies on these counts: with a second function here, its spoiled function count of 2 would be
// right.
const char* const kSmall = R"(
slot a G = 1
slot b G = 2
func main a
  add a b a
  ret
)";

// Uses memcpy because a field's offset need not be aligned for a uint32_t. Nothing checks the
// range: the four bytes from at must lie inside the vector.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    std::memcpy(&bytes[at], &v, 4);
}

uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}

// Checks more than it returns: a refused image must also fail to run, and an accepted one must run
// to its end, so pass only images whose main finishes if they load. Call with no arguments is
// expected to fail either way.
bool Loads(const std::vector<uint8_t>& bytes)
{
    CRunner runner(bytes.data(), unsigned(bytes.size()), LocalScriptEnv());
    bool loaded = runner.IsLoaded();
    EXPECT_EQ(runner.Run("main"), loaded);
    EXPECT_EQ(runner.Call({}, "main"), false);
    return loaded;
}

}  // namespace

TEST(ScriptImage, AWellFormedImageLoadsAndRuns)
{
    TestScript s(kSmall);
    ASSERT_TRUE(s.Impl().IsLoaded());
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(SlotNumber(s["a"]), 3);
}

TEST(ScriptImage, BadImagesAreRefused)
{
    // Offset 8 of the 20-byte header holds the data section's size and offset 12 the code
    // section's; the sections follow in the order data, code, imports.
    const std::vector<uint8_t> good = ScriptAsm::Assemble(kSmall).bytes;
    const size_t data = 20, dataSize = GetU32(good, 8), code = data + dataSize;
    const size_t imports = code + GetU32(good, 12);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Adding or dropping a byte leaves the header's sizes as they were, so they no longer match
    // the image's length. The instruction count rises while its section keeps its size. kSmall has
    // one function and no imports, so a function count of 2 is wrong, and with two slots there is
    // no slot 7.
    const Case cases[] = {
        {"wrong magic", [](auto& b) { b[0] ^= 1; }},
        {"wrong version", [](auto& b) { PutU32(b, 4, 0x10001); }},
        {"one byte longer", [](auto& b) { b.push_back(0); }},
        {"one byte shorter", [](auto& b) { b.pop_back(); }},
        {"data size 0", [](auto& b) { PutU32(b, 8, 0); }},
        {"negative code size", [](auto& b) { PutU32(b, 12, uint32_t(-20)); }},
        {"shorter than a header", [](auto& b) { b.resize(19); }},
        {"code magic", [&](auto& b) { b[code] ^= 1; }},
        {"code version", [&](auto& b) { PutU32(b, code + 4, 8); }},
        {"instruction count off by one", [&](auto& b) { PutU32(b, code + 8, GetU32(b, code + 8) + 1); }},
        {"import magic", [&](auto& b) { b[imports] ^= 1; }},
        {"function count not B plus the imports", [&](auto& b) { PutU32(b, imports + 8, 2); }},
        {"slot count beyond the section", [&](auto& b) { PutU32(b, data + 8, 1000); }},
        {"slot record names slot 7", [&](auto& b) { PutU32(b, data + 12, 7); }},
    };
    // The untouched image must load first, or the refusals below would prove nothing.
    ASSERT_TRUE(Loads(good));
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(Loads(bytes)) << c.name;
    }
    EXPECT_FALSE(CRunner(nullptr, 0, LocalScriptEnv()).IsLoaded());
}

TEST(ScriptImage, IndicesOutOfRangeAreRefused)
{
    // An op line gives a raw opcode and its operands, with - for an absent one. main is function 0
    // and imports are numbered after the script's own functions, so CreateKeyVal is 1. In the last
    // program the jump to 2 lands on ret, the third and last instruction.
    const char* const programs[] = {
        "slot a G\nfunc main\n  op 10 a - - 5\n  ret\n",   // slot index past the slots
        "slot a G\nfunc main\n  op 10 -1 - - a\n  ret\n",  // required operand absent
        "slot a G\nfunc main\n  op 3 - 7 - -\n  ret\n",    // jump past the code
        "slot a G\nfunc main\n  op 7 3 - - -\n  ret\n",    // call of a function that is not there
        "slot a G\nimport Kalvent.dll CreateKeyVal\nfunc main\n  op 7 1 - - -\n  ret\n",  // call of an import
        "slot a G\nfunc main\n  op 8 0 0 - -\n  ret\n",                  // native call of a script function
        "slot a G\nfunc main\n  op 1 a - - -\n  op 3 - 2 - -\n  ret\n",  // in range
    };
    // Stops one short: the last program is the control that must load.
    for (size_t i = 0; i + 1 < std::size(programs); ++i) {
        std::vector<uint8_t> bytes = ScriptAsm::Assemble(programs[i]).bytes;
        EXPECT_FALSE(Loads(bytes)) << programs[i];
    }
    EXPECT_TRUE(Loads(ScriptAsm::Assemble(programs[std::size(programs) - 1]).bytes));
}

TEST(ScriptImage, SlotRecordsBecomeSlots)
{
    TestScript s(R"(
slot t E = "hello"
slot r K = null
slot u Fu extra=X word=9 xidx=4 = 65535
slot arr J array 3 2
slot d J = 0.25
func f u
params f d
func main
  ret
)");
    ASSERT_TRUE(s.Impl().IsLoaded());
    const ScriptSlot& t = s["t"];
    EXPECT_EQ(t.kind, ScriptLetter::kReference);
    EXPECT_EQ(t.type, ScriptLetter::kInt8);
    // A text slot holds an address in the script's memory, which Text turns into a C string.
    EXPECT_STREQ(s.Impl().Memory().Text(t.Raw32()), "hello");
    EXPECT_EQ(s["r"].kind, ScriptLetter::kReference);
    EXPECT_EQ(s["r"].type, ScriptLetter::kNone);
    EXPECT_EQ(s["r"].Raw32(), 0u);
    const ScriptSlot& u = s["u"];
    // As a signed int16 the same bits would read -1.
    EXPECT_EQ(SlotNumber(u), 65535);
    EXPECT_EQ(u.extraLetter, uint32_t('X'));
    EXPECT_EQ(u.extraWord, 9u);
    EXPECT_EQ(u.extraIndex, 4);
    // Slots are numbered as declared: t 0, r 1, u 2, arr 3, d 4. The parameter list 2, 4 below is
    // therefore u, d.
    EXPECT_EQ(u.slotIndex, 2);
    // The element buffer has the first dimension's elements only.
    const ScriptSlot& arr = s["arr"];
    EXPECT_EQ(arr.dims, (std::vector<uint32_t>{3, 2}));
    // 3 doubles of 8 bytes make 24; all 3 x 2 elements would need 48.
    EXPECT_EQ(s.Impl().Memory().Room(arr.Raw32()), 24u);
    EXPECT_EQ(SlotNumber(s["d"]), 0.25);
    // Two lists for one function make one list, in reading order.
    int f = s.Impl().FindFunction("f");
    EXPECT_EQ(s.Impl().Params(size_t(f)), (std::vector<int32_t>{2, 4}));
}

TEST(ScriptImage, EmptySlotsAndEmptyFunctionTable)
{
    // No slots: the parameter lists are not read (the assembler writes none); the function table
    // may be empty.
    TestScript s("func main\n  ret\n");
    EXPECT_TRUE(s.Impl().IsLoaded());
    EXPECT_EQ(s.Impl().SlotCount(), 0u);

    TestScript none("slot a G\n");
    EXPECT_TRUE(none.Impl().IsLoaded());
    EXPECT_TRUE(none.Run());
    EXPECT_TRUE(none.Impl().Functions().empty());
}

TEST(ScriptImage, SlotsWithoutInitialValuesLoadInAnyNumber)
{
    // The shortest slot record: a count check that assumed longer ones refused honest images.
    for (int count : {1, 3, 5, 20}) {
        std::string program;
        for (int i = 0; i < count; ++i)
            program += "slot s" + std::to_string(i) + " G\n";
        program += "func main\n  ret\n";
        EXPECT_TRUE(Loads(ScriptAsm::Assemble(program).bytes)) << count << " slots";
    }
}

TEST(ScriptImage, LibrariesOutsideTheProgramAreRefused)
{
    ScriptEnvironment env = LocalScriptEnv();
    // Static, so it outlives every environment that points to it. With a table of exports present,
    // the refusals of Other.dll are about the library's name.
    static const Kalvent::Api none{};
    env.kalvent = &none;
    // A library with no names is not loaded at all.
    EXPECT_TRUE(TestScript("import Other.dll\nfunc main\n  ret\n", env).Impl().IsLoaded());
    EXPECT_FALSE(TestScript("import Other.dll Fn\nfunc main\n  ret\n", env).Impl().IsLoaded());
    EXPECT_FALSE(TestScript("import @Other.dll Fn\nfunc main\n  ret\n", env).Impl().IsLoaded());
    EXPECT_FALSE(TestScript("import ..\\Kalvent.dll Fn\nfunc main\n  ret\n", env).Impl().IsLoaded());
    // The program's own module without its exports at hand cannot bind either.
    EXPECT_FALSE(TestScript("import Kalvent.dll CreateKeyVal\nfunc main\n  ret\n", LocalScriptEnv()).Impl().IsLoaded());
}

TEST(ScriptImage, MemoryAskedForInTotalIsCapped)
{
    // Each array stays under the per-array cap; what counts is the sum, texts included.
    auto arrays = [](int count, const char* type, uint32_t elements) {
        std::string program;
        for (int i = 0; i < count; ++i)
            program += "slot a" + std::to_string(i) + " " + type + " array " + std::to_string(elements) + "\n";
        return program;
    };
    const uint32_t sixteenMB = 16u << 20;
    struct Case {
        const char* name;
        std::string slots;
        bool loads;
    };
    // The total may reach 64 MB and no more: four arrays of 16 MB load, and one further byte is
    // refused. Element counts are divided by the element size, 4 for G and 8 for J, to keep each
    // array at 16 MB. The last row asks for only about 100 * 1000 * 8 = 800,000 bytes.
    const Case cases[] = {
        {"128 arrays of 16 MB", arrays(128, "E", sixteenMB), false},
        {"five arrays of 16 MB", arrays(5, "E", sixteenMB), false},
        {"four arrays of 16 MB of doubles and one byte more", arrays(4, "J", sixteenMB / 8) + "slot b E array 1\n",
         false},
        {"four arrays of 16 MB and a text", arrays(4, "G", sixteenMB / 4) + "slot t E = \"x\"\n", false},
        {"four arrays of 16 MB", arrays(4, "E", sixteenMB), true},
        {"texts and small arrays", arrays(100, "J", 1000) + "slot t E = \"text\"\n", true},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = ScriptAsm::Assemble(c.slots + "func main\n  ret\n").bytes;
        ASSERT_LT(bytes.size(), 10000u) << c.name;  // a small image asking for much
        CRunner runner(bytes.data(), unsigned(bytes.size()), LocalScriptEnv());
        EXPECT_EQ(runner.IsLoaded(), c.loads) << c.name;
        if (!c.loads) {
            // The message must be the one about the total, so a refusal for another reason does
            // not pass.
            EXPECT_NE(runner.Impl().LastError().find("in all"), std::string::npos) << runner.Impl().LastError();
        }
    }
}

TEST(ScriptImage, EveryByteSpoiledLoadsOrIsRefusedWithoutHarm)
{
    // Under the sanitizers: no read outside the image, whatever a byte holds.
    const std::vector<uint8_t> good = ScriptAsm::Assemble(R"(
slot t E = "text"
slot arr G array 2
slot d J = 1.5
func f d
func main
  push d
  call f
  ret
)")
                                          .bytes;
    for (size_t i = 0; i < good.size(); ++i) {
        // One up wraps 0xff to 0. Nothing is expected of IsLoaded, since a changed byte inside an
        // initial value can still leave a valid image.
        for (uint8_t value : {uint8_t(0), uint8_t(0xff), uint8_t(good[i] + 1)}) {
            std::vector<uint8_t> bytes = good;
            bytes[i] = value;
            CRunner runner(bytes.data(), unsigned(bytes.size()), LocalScriptEnv());
            (void)runner.IsLoaded();
        }
    }
}
