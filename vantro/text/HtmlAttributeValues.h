// The parsers of numeric attribute values, and font sizes turned into logical heights. A value
// that is absent or empty yields the default; parsing looks only at the value's own bytes.
#pragma once

#include <string_view>

// HTML size index 1..7 (3 is the default) or, negative, a size in points; "+n"/"-n" step from the
// base, "12pt" gives points.
int ParseFontSize(std::string_view value, int base);
// Pixels, or a percentage as a negative number ("50%" gives -50).
int ParseLength(std::string_view value, int defaultValue);
int ParseSignedInt(std::string_view value, int defaultValue);

// The point size of a font size (index 1..7 or negative points) at a zoom level 0..4 (2 is 100 %).
int HtmlFontPoints(int size, int zoom);
// The logical height that selects a font of that size by character height on a device with
// `dpi` vertical pixels per inch (negative).
int HtmlFontHeightForDpi(int size, int zoom, int dpi);
// a * b / c rounded to the nearest integer, as the system's MulDiv; -1 when c is 0.
int HtmlMulDiv(int a, int b, int c);

// A size from an attribute (pixels, or a negative percent) cut to at most 0x7FFF either way, so
// layout arithmetic on it never overflows.
int BoundedPixels(int value);
