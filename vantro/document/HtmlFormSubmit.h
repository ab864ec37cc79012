// Submitting a form. The library does no networking: a GET form becomes a link to its action
// with the fields as the query, which the document navigates to; any other method hands the
// fields to the host's submit callback.
#pragma once

#include <cstdint>

#include "vantro/text/HtmlString.h"
#include "vantro/text/HtmlWindowTypes.h"

class HtmlDocument;
class HtmlForm;

struct HtmlSubmitPair {
    const char* name;
    const char* value;
};

// What the submit callback receives; valid during the call only. Texts are never null.
struct HtmlSubmitRecord {
    uint32_t cbSize;  // sizeof(HtmlSubmitRecord)
    const char* method;
    const char* action;
    const char* name;
    uint32_t count;  // the pairs, the "submit" pair last
    const HtmlSubmitPair* pairs;
};

// Letters and digits stay, a space becomes '+', every other byte "%xx" in lower-case hex.
HtmlString UrlEncodeForm(const char* text);
// The controls store their state, the fields are collected with ("submit", submitValue) last,
// and the form goes to its action (GET) or to the callback.
void SubmitForm(HtmlDocument& document, HtmlForm& form, const char* submitValue);
// The first form of the document whose name matches without case; false when there is none.
bool SubmitFormByName(HtmlDocument& document, const char* formName, const char* submitValue);
bool ResetFormByName(HtmlDocument& document, const char* formName);
