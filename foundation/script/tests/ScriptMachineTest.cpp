// The script machine: the typed rules of every instruction, calls, the operand stack, and the
// faults that end a run cleanly.
#include "foundation/script/tests/ScriptTestUtil.h"

#include "testing/gtest.h"

#include <sstream>
#include <vector>

namespace {

struct OpCase {
    const char* name;
    // A slot without a value starts at 0. Some rows start d at another value to show the bits an
    // instruction leaves alone: shl by 8 on an int8 clears only the low byte, so 0x7777 becomes
    // 0x7700.
    const char* slots;
    // mov and the arithmetic cut the result to the last operand's type: 300 is 0x12c, so an int8
    // gets 0x2c = 44, and 300 * 300 in uint16 is 90000 - 65536 = 24464. iadd, imul and their like
    // write A as well, so imul of 7 by 1.5 leaves 10 in both a and d. A real counts as true even
    // at zero, so jt jumps on it. Array elements move as raw bits: a float 1.5 read into an int32
    // gives 0x3fc00000 = 1069547520.
    const char* code;
    // "slot=value" checks, ';'-separated; "@" names the result register.
    const char* expect;
};

// One program per case: the slots, then "main" running the code and returning.
const OpCase kOpCases[] = {
    {"result copies value and description", "slot a J = 2.5", "result a", "@=2.5"},
    {"do-nothing opcodes", "slot a G = 3\nslot d G = 9",
     "op 0 a a - d\nop 2 a a - d\nop 15 a a - d\nop 35 a a - d\nop 50 a a - d\nop 56 a a - d\nop 999 a a - d", "d=9"},
    {"jmp skips", "slot x G\nslot one G = 1", "jmp over\nmov one x\nover:", "x=0"},
    {"jt on a float zero jumps (reals are true)", "slot f I = 0\nslot x G\nslot one G = 1",
     "jt f yes\nret\nyes:\nmov one x", "x=1"},
    {"jf on int zero jumps", "slot z G = 0\nslot x G\nslot one G = 1", "jf z yes\nret\nyes:\nmov one x", "x=1"},
    {"jt on a null reference falls through", "slot r K = null\nslot x G\nslot one G = 1",
     "jt r out\nmov one x\nout:", "x=1"},
    {"mov cuts to an int8", "slot a G = 300\nslot d E", "mov a d", "d=44"},
    {"mov truncates a float toward zero", "slot a I = -2.7\nslot d G", "mov a d", "d=-2"},
    {"mov of a negative double to uint32 takes the low bits", "slot a J = -1.5\nslot d Gu", "mov a d", "d=4294967295"},
    {"mov int8 widens with sign into a double", "slot a E = -3\nslot d J", "mov a d", "d=-3"},
    {"add in int8 wraps", "slot a E = 100\nslot b E = 100\nslot d E", "add a b d", "d=-56"},
    {"add in uint8 reads unsigned views", "slot a G = 200\nslot b G = 100\nslot d Eu", "add a b d", "d=44"},
    {"add int and float into a float", "slot a G = 1\nslot b I = 2.5\nslot d I", "add a b d", "d=3.5"},
    {"add into a K slot changes nothing", "slot a G = 1\nslot b G = 2\nslot d K", "add a b d", "d=0"},
    {"sub signed", "slot a G = 3\nslot b G = 5\nslot d G", "sub a b d", "d=-2"},
    {"mul in uint16 cuts", "slot a G = 300\nslot b G = 300\nslot d Fu", "mul a b d", "d=24464"},
    {"div signed truncates", "slot a G = -7\nslot b G = 2\nslot d G", "div a b d", "d=-3"},
    {"div unsigned after D's flag", "slot a G = -7\nslot b G = 2\nslot d Gu", "div a b d", "d=2147483644"},
    {"div of reals", "slot a G = 7\nslot b G = 2\nslot d J", "div a b d", "d=3.5"},
    {"INT_MIN / -1 wraps", "slot a G = -2147483648\nslot b G = -1\nslot d G", "div a b d", "d=-2147483648"},
    {"mod signed", "slot a G = -7\nslot b G = 3\nslot d G", "mod a b d", "d=-1"},
    {"mod of reals does nothing", "slot a J = 7\nslot b J = 2\nslot d J = 9", "mod a b d", "d=9"},
    {"element distance of a double array", "slot arr J array 4\nslot three G = 3\nslot p J ref\nslot n G",
     "add arr three p\nsub p arr n", "n=3"},
    {"set converts once after D and writes D's width into both", "slot a G\nslot b J = -1\nslot d Gu", "set a b d",
     "a=-1;d=4294967295"},
    {"set into a narrow D cuts A too", "slot a G = 0x11111111\nslot b G = 0x1ff\nslot d E", "set a b d",
     "a=0x111111ff;d=-1"},
    {"eq of doubles is always 0", "slot a J = 1\nslot b J = 1\nslot d G = 7", "eq a b d", "d=0"},
    {"ne of doubles is always 1", "slot a J = 1\nslot b J = 1\nslot d G", "ne a b d", "d=1"},
    {"eq of ints stores by D's type", "slot a G = 5\nslot b E = 5\nslot d I", "eq a b d", "d=1"},
    {"shl by the width clears an int8", "slot a E = 1\nslot b G = 8\nslot d G = 0x7777", "shl a b d", "d=0x7700"},
    {"shl counts modulo 32", "slot a G = 1\nslot b G = 33\nslot d G", "shl a b d", "d=2"},
    {"shr shifts zeros in at A's width", "slot a F = -32768\nslot b G = 15\nslot d G", "shr a b d", "d=1"},
    {"gt of uint8 200 and int8 -1 compares without sign", "slot a Eu = -56\nslot b E = -1\nslot d G = 7", "gt a b d",
     "d=0"},
    {"gt of signed ints", "slot a G = 1\nslot b G = -1\nslot d G", "gt a b d", "d=1"},
    {"lt of a float and an int compares reals", "slot a I = 1.5\nslot b G = 2\nslot d G", "lt a b d", "d=1"},
    {"ge of equal ints", "slot a G = 4\nslot b G = 4\nslot d G", "ge a b d", "d=1"},
    {"le writes 32 bits whatever D's type", "slot a G = 4\nslot b G = 5\nslot d F = -1", "le a b d", "d=1"},
    {"and in uint8", "slot a G = 0x1ff\nslot b G = 0xf0\nslot d Eu", "and a b d", "d=240"},
    {"xor in uint16", "slot a G = 0xff00\nslot b G = 0x0ff0\nslot d Fu", "xor a b d", "d=0xf0f0"},
    {"or in uint32", "slot a G = 1\nslot b G = 6\nslot d G", "or a b d", "d=7"},
    {"or into a float does nothing", "slot a G = 1\nslot b G = 6\nslot d I = 2", "or a b d", "d=2"},
    {"land with a float zero (true) and int zero", "slot a I = 0\nslot b G = 0\nslot d G = 7", "land a b d", "d=0"},
    {"lor with a float zero", "slot a I = 0\nslot b G = 0\nslot d G", "lor a b d", "d=1"},
    {"imul in floating point, truncated", "slot a G = 7\nslot b I = 1.5\nslot d G", "imul a b d", "a=10;d=10"},
    {"idiv reads A without sign", "slot a G = -8\nslot b G = 2\nslot d G", "idiv a b d", "a=2147483644;d=2147483644"},
    {"imod", "slot a G = 10\nslot b G = 3\nslot d G", "imod a b d", "a=1;d=1"},
    {"iadd on a uint8 keeps the low bits", "slot a Eu = -6\nslot b G = 10\nslot d G = 0x7700", "iadd a b d",
     "a=4;d=0x7704"},
    {"iadd on a float", "slot a I = 1\nslot b J = 0.5\nslot d I", "iadd a b d", "a=1.5;d=1.5"},
    {"isub on a float", "slot a I = 1.5\nslot b G = 1\nslot d I", "isub a b d", "a=0.5;d=0.5"},
    {"ishl on uint16 counts modulo 32", "slot a Fu = 1\nslot b G = 33\nslot d G", "ishl a b d", "a=2;d=2"},
    {"ishr is logical", "slot a G = -16\nslot b G = 1\nslot d G", "ishr a b d", "a=2147483640;d=2147483640"},
    {"iand", "slot a G = 12\nslot b G = 10\nslot d G", "iand a b d", "a=8;d=8"},
    {"ixor", "slot a G = 12\nslot b G = 10\nslot d G", "ixor a b d", "a=6;d=6"},
    {"ior", "slot a G = 12\nslot b G = 10\nslot d G", "ior a b d", "a=14;d=14"},
    {"ior on a double does nothing", "slot a J = 1\nslot b G = 2\nslot d G = 5", "ior a b d", "a=1;d=5"},
    {"addr then deref reads the variable", "slot a G = 5\nslot p G ref\nslot d G", "addr a p\nderef p d", "d=5"},
    {"deref reads D's width", "slot a G = 0x12345678\nslot p G ref\nslot d F", "addr a p\nderef p d", "d=0x5678"},
    {"not of a double zero is 0", "slot a J = 0\nslot d G = 7", "not a d", "d=0"},
    {"not of an int zero is 1", "slot a G = 0\nslot d G", "not a d", "d=1"},
    {"cpl at A's width", "slot a Eu = 0x0f\nslot d G = 0x7700", "cpl a d", "d=0x77f0"},
    {"neg an int", "slot a G = 5\nslot d G", "neg a d", "d=-5"},
    {"neg a double", "slot a J = 2.5\nslot d J", "neg a d", "d=-2.5"},
    {"inc an int8 wraps", "slot a E = 127", "inc a", "a=-128"},
    {"dec leaves a float alone", "slot a I = 2.5\nslot d I", "dec a d", "a=2.5;d=0"},
    {"postinc gives the old value", "slot a G = 5\nslot d G", "postinc a d", "a=6;d=5"},
    {"predec gives the new value", "slot a G = 5\nslot d G", "dec a d", "a=4;d=4"},
    {"store and load an element", "slot arr G array 4\nslot i G = 2\nslot v G = 77\nslot d G", "st arr i v\nld arr i d",
     "d=77"},
    {"load without an index reads element 0", "slot arr F array 2\nslot v G = 9\nslot d G", "st arr - v\nld arr - d",
     "d=9"},
    {"element copies are unconverted", "slot arr I array 1\nslot v I = 1.5\nslot d G", "st arr - v\nld arr - d",
     "d=1069547520"},
    {"strcpy copies the text with its NUL", "slot t E = \"abc\"\nslot buf E array 8\nslot i G = 1\nslot d G",
     "strcpy buf t\nld buf i d", "d=98"},
    // A comparison and the jump that tests its result, as loops are compiled.
    {"le and jf count a loop", "slot i G\nslot n G = 5\nslot c G\nslot s G",
     "loop:\nle i n c\njf c done\niadd s i\ninc i\njmp loop\ndone:", "s=15;i=6;c=0"},
    {"gt and jt count down", "slot i G = 5\nslot z G\nslot c G\nslot k G",
     "loop:\ngt i z c\njt c body\njmp done\nbody:\ndec i\ninc k\njmp loop\ndone:", "k=5;i=0;c=0"},
    {"lt into its own operand, then jf", "slot a G = 1\nslot b G = 3", "lt a b a\njf a out\ninc a\nout:", "a=2"},
    {"le of negatives, then jt", "slot a G = -5\nslot b G = -6\nslot c G = 7\nslot h G",
     "le a b c\njt c skip\ninc h\nskip:", "c=0;h=1"},
    {"ge, then jf that does not jump", "slot a G = 4\nslot b G = 4\nslot c G\nslot h G",
     "ge a b c\njf c skip\ninc h\nskip:", "c=1;h=1"},
    {"a jump onto the jt after a comparison skips the comparison", "slot x G\nslot y G = 1\nslot c G = 1\nslot h G",
     "jmp mid\nge x y c\nmid:\njt c yes\nret\nyes:\ninc h", "c=1;h=1"},
    {"a jump that tests another slot than the comparison wrote",
     "slot a G = 2\nslot b G = 1\nslot c G\nslot t G\nslot h G", "gt a b c\njt t yes\ninc h\nyes:", "c=1;h=1"},
    {"gt of an unsigned operand, then jf", "slot a Gu = -1\nslot b G = 1\nslot c G\nslot h G",
     "gt a b c\njf c no\ninc h\nno:", "c=1;h=1"},
};

// A double holds every int32, uint32 and float value exactly, so the rows can be compared for
// equality. 0xf0f0 gives 61680, without a sign; text that is no number throws and fails the row.
double Parse(const std::string& s)
{
    if (s.rfind("0x", 0) == 0)
        return double(std::stoll(s, nullptr, 16));
    return std::stod(s);
}

class ScriptOpcodes : public ::testing::TestWithParam<OpCase> {};

}  // namespace

TEST_P(ScriptOpcodes, FollowTheTypedRules)
{
    const OpCase& c = GetParam();
    // The added ret ends main and also gives a label at the end of a row's code, such as over:, an
    // instruction to mark.
    std::string source = std::string(c.slots) + "\nfunc main\n" + c.code + "\nret\n";
    TestScript s(source);
    ASSERT_TRUE(s.Impl().IsLoaded()) << s.Impl().LastError();
    ASSERT_TRUE(s.Run()) << s.Impl().LastError();
    std::stringstream checks(c.expect);
    std::string check;
    while (std::getline(checks, check, ';')) {
        size_t eq = check.find('=');
        std::string name = check.substr(0, eq);
        double want = Parse(check.substr(eq + 1));
        // The result register is not a slot, so @ must be caught before the name is looked up
        // among the slots.
        const ScriptSlot& slot = name == "@" ? s.Impl().Result() : s[name];
        EXPECT_EQ(SlotNumber(slot), want) << c.name << ": " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptOpcodes, ::testing::ValuesIn(kOpCases),
                         [](const ::testing::TestParamInfo<OpCase>& info) {
                             // gtest allows only letters, digits and underscores here, and the
                             // rows' names have spaces. A row inserted in the middle shifts the
                             // numbers after it.
                             return "case" + std::to_string(info.index);
                         });

TEST(ScriptMachine, AddressArithmeticStepsByElements)
{
    TestScript s(R"(
slot arr G array 4
slot one G = 1
slot two G = 2
slot p G ref
slot q G ref
slot r G ref
slot back G ref
func main
  add arr one p      # one int32 element further: 4 bytes
  mov arr q
  iadd q two         # two elements: 8 bytes
  mov arr r
  postinc r          # r's own element size
  sub p one back     # into a reference: the address moves back
  ret
)");
    ASSERT_TRUE(s.Run()) << s.Impl().LastError();
    uint32_t base = s["arr"].Raw32();
    // 0 is the null reference; without this check the sums below could pass on an array that had
    // no memory.
    ASSERT_NE(base, 0u);
    EXPECT_EQ(s["p"].Raw32(), base + 4);
    EXPECT_EQ(s["q"].Raw32(), base + 8);
    EXPECT_EQ(s["r"].Raw32(), base + 4);
    EXPECT_EQ(s["back"].Raw32(), base);
    // The stepped address still reaches its element.
    ScriptMemory& m = s.Impl().Memory();
    // Access gives host pointers, so q, two int32 elements on, must lie 8 bytes after the start of
    // the 16-byte block.
    EXPECT_EQ(m.Access(s["q"].Raw32(), 4), m.Access(base, 16) + 8);
}

TEST(ScriptMachine, GlobalRunsBeforeTheEntryAndForAMissingName)
{
    // seen becomes 1 only if !Global has set g before main copies it, as both start at 0.
    TestScript s(R"(
slot g G
slot seen G
slot one G = 1
slot runs G
func !Global
  mov one g
  inc runs
  ret
func main
  mov g seen
  ret
)");
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(SlotNumber(s["seen"]), 1);
    // A name that matches no function is no failure for Run: !Global still runs, and since slots
    // keep their values between runs, runs goes from 1 to 2.
    EXPECT_TRUE(s.Run("nothing by this name"));
    EXPECT_EQ(SlotNumber(s["runs"]), 2);
}

TEST(ScriptMachine, RecursionRestoresTheCallersParameters)
{
    // fact(n) uses n after the inner call: only the parameter comes back, the shared local keeps
    // what the innermost call wrote.
    TestScript s(R"(
slot n G
slot one G = 1
slot five G = 5
slot t G
slot r G
slot c G
slot local G
slot out G
func fact n
  le n one c
  jf c deeper
  result one
  ret
deeper:
  mov n local
  sub n one t
  push t
  call fact r
  mul n r r
  result r
  ret
func main
  push five
  call fact out
  ret
)");
    ASSERT_TRUE(s.Run()) << s.Impl().LastError();
    // The calls go down to n = 1, which results in 1; on the way back each level multiplies by its
    // own restored n: 2 * 1, 3 * 2, 4 * 6, 5 * 24 = 120. If n stayed at 1, out would be 1.
    EXPECT_EQ(SlotNumber(s["out"]), 120);
    // local is written with 5, 4, 3 and 2; the call with n = 1 returns before the mov, so 2 stays.
    EXPECT_EQ(SlotNumber(s["local"]), 2);
    EXPECT_EQ(s.Impl().StackDepth(), 0);
}

TEST(ScriptMachine, RunawayRecursionEndsTheRun)
{
    // f never returns, and each call takes off the argument pushed for it, so operands do not pile
    // up. No step limit is set either, which leaves the nesting limit to end the run.
    TestScript s(R"(
slot x G
func f x
  push x
  call f
  ret
func main
  push x
  call f
  ret
)");
    EXPECT_FALSE(s.Run());
    EXPECT_NE(s.Impl().LastError().find("nested"), std::string::npos);
    // The machine is usable again.
    EXPECT_FALSE(s.Run());
}

TEST(ScriptMachine, OperandStackGrowsPast128AndKeepsEveryEntry)
{
    // The loop pushes and never pops, and what main leaves on the stack is still there after the
    // run for the checks to read. arr goes first because its dims show whether an entry survives
    // growth whole, not just its raw value.
    TestScript s(R"(
slot i G
slot n G = 300
slot c G
slot arr H array 3 7
func main
  push arr
loop:
  lt i n c
  jf c done
  push i
  inc i
  jmp loop
done:
  ret
)");
    ASSERT_TRUE(s.Run()) << s.Impl().LastError();
    CRunnerImpl& m = s.Impl();
    ASSERT_EQ(m.StackDepth(), 301);
    // 300 numbers and arr make 301 entries. Capacity is a multiple of 128, and 256 is too few, so
    // it must be at least 384.
    EXPECT_GE(m.StackCapacity(), 384u);
    EXPECT_EQ(m.StackCapacity() % 128, 0u);
    EXPECT_EQ(m.StackEntry(0).dims, (std::vector<uint32_t>{3, 7}));
    EXPECT_EQ(m.StackEntry(0).Raw32(), s["arr"].Raw32());
    // arr has entry 0, so entry k + 1 holds k. i went on counting after each push, so this also
    // shows that a push copies the value.
    for (int k = 0; k < 300; ++k)
        ASSERT_EQ(SlotNumber(m.StackEntry(k + 1)), k);
}

TEST(ScriptMachine, CallMatchesArgumentsAgainstTheParameterDescription)
{
    TestScript s(R"(
slot v K ref word=1
slot got G
slot calls G
slot plain G
func take v
  mov v got
  inc calls
  ret
func noparams
  ret
func main
  ret
)");
    // Matches the description of slot v: a reference with extra word 1, the remaining fields left
    // at a fresh slot's defaults. The value 1234 plays no part in the match.
    ScriptSlot arg;
    arg.kind = ScriptLetter::kReference;
    arg.extraWord = 1;
    arg.Put(uint32_t(1234));
    EXPECT_TRUE(s.runner->Call({arg}, "take"));
    EXPECT_EQ(SlotNumber(s["got"]), 1234);

    // Only the extra word differs in the description. The value 99 would show in got if the call
    // were let through.
    ScriptSlot other = arg;
    other.extraWord = 2;
    other.Put(uint32_t(99));
    EXPECT_FALSE(s.runner->Call({other}, "take"));
    // Too many arguments, an argument for a function without parameters and an unknown name are
    // all refused; Run accepts an unknown name, Call does not.
    EXPECT_FALSE(s.runner->Call({arg, arg}, "take"));
    EXPECT_FALSE(s.runner->Call({arg}, "noparams"));
    EXPECT_FALSE(s.runner->Call({arg}, "absent"));
    EXPECT_EQ(SlotNumber(s["calls"]), 1);
    EXPECT_EQ(SlotNumber(s["got"]), 1234);
}

TEST(ScriptMachine, FaultsEndTheRunAndTouchNothing)
{
    struct Fault {
        const char* code;
        const char* why;
    };
    // arr has two elements, so index 2 is the first past the end. The text in long needs 9 bytes
    // with its NUL, and small has 3. junk is address 0, which belongs to no block. pops takes a
    // parameter, but nothing was pushed for it. tail is the last function and has no ret, so it
    // runs off the end of the code.
    const Fault faults[] = {
        {"st arr big v", "element"},    // index past the end
        {"st arr minus v", "element"},  // before the start
        {"ld arr big d", "element"},          {"strcpy small long", "does not fit"},
        {"deref junk d", "address"},          {"strcpy arr junk", "no text"},
        {"div v zero d", "division by zero"}, {"imod v zero", "remainder by zero"},
        {"call pops", "empty operand stack"}, {"call tail", "outside the code"},
    };
    for (const Fault& f : faults) {
        // The faulting line stands before mov v d, so d would become 5 if main went on after it.
        std::string source = R"(
slot arr G array 2
slot small E array 3
slot long E = "too long"
slot big G = 2
slot minus G = -1
slot v G = 5
slot zero G
slot d G = 42
slot junk G ref = 0
slot x G
func pops x
  ret
func main
  )" + std::string(f.code) + R"(
  mov v d
  ret
func tail
  mov v x
)";
        TestScript s(source);
        ASSERT_TRUE(s.Impl().IsLoaded()) << f.code;
        EXPECT_FALSE(s.Run()) << f.code;
        EXPECT_NE(s.Impl().LastError().find(f.why), std::string::npos) << f.code << ": " << s.Impl().LastError();
        // This also covers the faulting instruction where d is its own target, as in div v zero d:
        // it must fail before it writes.
        EXPECT_EQ(SlotNumber(s["d"]), 42) << f.code;
        ScriptMemory& m = s.Impl().Memory();
        EXPECT_EQ(std::string(m.Text(s["long"].Raw32())), "too long");
        const uint8_t* small = m.Access(s["small"].Raw32(), 3);
        // strcpy must check the length before it copies; writing just the bytes that fit would
        // leave small non-zero.
        EXPECT_EQ(small[0] | small[1] | small[2], 0) << f.code;
    }
}

TEST(ScriptMachine, ASteppedAddressNeverReachesAnotherBlock)
{
    // a has a single element, so a + one is the first address past it. With - for the index, st
    // writes at p itself.
    TestScript s(R"(
slot a G array 1
slot b G array 1
slot p G ref
slot one G = 1
slot v G = 7
func main
  add a one p
  st p - v
  ret
)");
    EXPECT_FALSE(s.Run());
    ScriptMemory& m = s.Impl().Memory();
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(m.Access(s["b"].Raw32(), 4)), 0);
}

// The comparison and its jump are two steps: a budget that ends between them ends the run at the
// jump, with the comparison's result written.
TEST(ScriptMachine, AStepLimitBetweenAComparisonAndItsJumpStopsAtTheJump)
{
    TestScript s(R"(
slot one G = 1
slot c G
slot h G
func main
  le one one c
  jf c out
  inc h
out:
  ret
)");
    struct Case {
        uint64_t limit;
        bool finishes;
        int c, h;
        const char* where;
    };
    // The messages count instructions from 0: le is 0, jf 1, inc 2, ret 3. A limit of 1 pays for
    // le alone, so c is already 1 when the run ends at jf. The ret costs a step too, so 3 is too
    // few and 4 is exactly enough.
    const Case cases[] = {
        {1, false, 1, 0, "instruction 1:"},
        {2, false, 1, 0, "instruction 2:"},
        {3, false, 1, 1, "instruction 3:"},
        {4, true, 1, 1, ""},
    };
    for (const Case& k : cases) {
        // Slots keep their values from one run to the next; without the reset, the 1 left in c by
        // an earlier row would hide a comparison that did not run.
        s["c"].Put(uint32_t(0));
        s["h"].Put(uint32_t(0));
        s.Impl().SetStepLimit(k.limit);
        EXPECT_EQ(s.Run(), k.finishes) << k.limit;
        EXPECT_EQ(SlotNumber(s["c"]), k.c) << k.limit;
        EXPECT_EQ(SlotNumber(s["h"]), k.h) << k.limit;
        if (!k.finishes) {
            EXPECT_NE(s.Impl().LastError().find(k.where), std::string::npos) << s.Impl().LastError();
        }
    }
}

TEST(ScriptMachine, AStepLimitEndsARunawayLoopAndEachRunGetsItAnew)
{
    TestScript s(R"(
slot g G
slot n G
slot i G
slot x G
slot ten G = 10
func !Global
  inc g
  ret
func spin
again:
  inc n
  jmp again
func spinwith x
here:
  jmp here
func count
  mov ten i
loop:
  dec i
  jt i loop
  ret
)");
    EXPECT_EQ(s.Impl().StepLimit(), 0u);  // no limit unless the host sets one
    s.Impl().SetStepLimit(1000);
    EXPECT_FALSE(s.Run("spin"));
    EXPECT_NE(s.Impl().LastError().find("step limit of 1000"), std::string::npos) << s.Impl().LastError();
    // "!Global" took 2 steps, each round 2: the budget stops the loop exactly where it runs out.
    EXPECT_EQ(SlotNumber(s["n"]), 499);
    EXPECT_EQ(s.Impl().StackDepth(), 0);
    // The limit must hold for Call as it does for Run. spinwith has a parameter because Call
    // refuses a function without one, and passing slot x itself makes the argument's description
    // match.
    EXPECT_FALSE(s.runner->Call({s["x"]}, "spinwith"));
    EXPECT_NE(s.Impl().LastError().find("step limit"), std::string::npos) << s.Impl().LastError();

    // "count" takes 2 steps of "!Global" and 1 + 10 * 2 + 1 of its own; every run starts afresh.
    s.Impl().SetStepLimit(24);
    for (int run = 0; run < 3; ++run)
        EXPECT_TRUE(s.Run("count")) << s.Impl().LastError();
    // 23 steps reach through the last jt; only count's final ret is left unpaid, and that is
    // enough to fail the run.
    s.Impl().SetStepLimit(23);
    EXPECT_FALSE(s.Run("count"));

    s.Impl().SetStepLimit(0);
    EXPECT_TRUE(s.Run("count")) << s.Impl().LastError();
    // Seven entries: spin, spinwith, count three times under 24, once under 23 and once without a
    // limit. g is never reset, so it counts them all.
    EXPECT_EQ(SlotNumber(s["g"]), 7);  // "!Global" ran before every entry, cut short or not
}
