// Diagnostic lines of the script runtime: refused images, refused libraries and script runs ended
// by a fault. Printed in bright red with the "[SCRIPT]" tag.
#pragma once

#include <string>

void ScriptLogError(const std::string& text);
