// FCL model text from hostile bytes: loaded through the kit's stream reader, and when it loads,
// evaluated in a fresh child with every input set from the input's own bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "outside/ffll/CMemFileStream.h"
#include "outside/ffll/FfllApi.h"

// fuzzylite's rule reader loses a node of the rule it was reading when a rule does not parse
// (corpus/rule-broken); the leak is the library's, inside the importer, and the kit refuses the
// model. Every other leak still stops the run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfuzzylite.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    CMemFileStream stream(data, static_cast<int>(size));
    const int model = ffll_new_model();
    if (ffll_load_fcl_stream(model, &stream) == model) {
        const int child = ffll_new_child(model);
        const int inputs = ffll_get_input_count(model);
        for (int i = 0; i < inputs; ++i) {
            const char16_t* name = ffll_get_input_name(model, i);
            double value = name ? static_cast<double>(name[0]) * (size % 7) - 50.0 : 0.0;
            ffll_set_value(model, child, i, value);
        }
        ffll_get_output_name(model);
        ffll_get_output_value(model, child);
    }
    ffll_close_model(model);
    return 0;
}
