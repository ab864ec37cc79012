// How conditions read the event board's values: integer tags from their big-endian payload
// bytes without sign (a stored signed char -1 reads 255), floats and doubles as single-precision
// floats, texts as strings. Blobs and missing names are not found.
#pragma once

#include <string>

class ScriptVal;
struct variant_t;

bool LookUpBoardValue(const ScriptVal* board, const std::string& name, variant_t* out);
