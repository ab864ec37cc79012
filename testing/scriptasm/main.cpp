// scriptasm SOURCE IMAGE: assembles a readable script description into a compiled-script image.
#include "testing/scriptasm/ScriptAsm.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

// Returns 2 for a wrong argument count, 1 when reading, assembling or writing fails, and 0
// otherwise.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: scriptasm SOURCE IMAGE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "scriptasm: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    try {
        // Assemble throws before the output is opened, so a faulty source leaves an existing image
        // file untouched.
        ScriptAsm::Image image = ScriptAsm::Assemble(source.str());
        // Binary mode keeps a 0x0A byte of the image from being written as CR LF on Windows.
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.bytes.data()), std::streamsize(image.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "scriptasm: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scriptasm: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
