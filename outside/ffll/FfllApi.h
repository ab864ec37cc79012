// The fuzzy-logic kit as the action models call it: models in the Fuzzy Control Language, held
// by index, each with evaluation contexts ("children") of its own inputs and output. An adapter
// over fuzzylite's FCL importer and engine; the text is refused before the importer sees it when
// it is too large or not plain ASCII, and a model whose rules do not all load counts as one that
// does not parse. Names come back as 16-bit wide strings. Callable from any thread (one lock).
#pragma once

#include <string>

class CMemFileStream;

// A new, empty model's index.
int ffll_new_model();
// Reads the FCL text from the stream (line by line, from its start) into the model: the model's
// index, or -1 when the text does not parse, is refused, or the model is unknown or loaded.
int ffll_load_fcl_stream(int model, CMemFileStream* stream);
// A new evaluation context of a loaded model, or -1.
int ffll_new_child(int model);
// The number of input variables (0 for an unknown or empty model).
int ffll_get_input_count(int model);
// The name of an input or of the (first) output variable; null when there is none. Valid until
// the model is closed.
const char16_t* ffll_get_input_name(int model, int input);
const char16_t* ffll_get_output_name(int model);
// Sets an input of a child: 0, or -1 when model, child or input is unknown.
int ffll_set_value(int model, int child, int input, double value);
// The defuzzified output of a child for its current inputs; NaN when it has none (nothing fired
// and the model sets no default) or model or child is unknown.
double ffll_get_output_value(int model, int child);
// Frees the model and its children: 0, or -1 when it is unknown.
int ffll_close_model(int model);

// Why the last load failed (empty after a successful load); for log lines.
std::string ffll_last_error();
