/*
 * Turns the values held by a form's controls into one navigation or one callback call.
 * SubmitFormByName looks the form up and passes it to SubmitForm, which builds a single list of
 * name and value pairs and then branches on the method. The GET branch encodes the pairs into a
 * URL, while the other branch passes the texts on unencoded. ResetFormByName shares the lookup but
 * sends nothing.
 */
#include "vantro/document/HtmlFormSubmit.h"

#include <vector>

#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/document/HtmlForm.h"

namespace {

HtmlForm* FindForm(HtmlDocument& document, const char* formName)
{
    HtmlContent* root = document.Root();
    if (!root || !formName)
        return nullptr;
    for (size_t i = 0; i < root->FormCount(); ++i) {
        if (root->Form(i)->name.CompareNoCase(formName) == 0)
            return root->Form(i);
    }
    return nullptr;
}

}  // namespace

HtmlString UrlEncodeForm(const char* text)
{
    static const char hex[] = "0123456789abcdef";
    HtmlString out;
    for (const char* p = text; *p; ++p) {
        // The unsigned cast keeps bytes above 0x7f from giving negative indexes into hex: 0xE9
        // reads hex[14] and hex[9] and becomes "%e9".
        const auto c = static_cast<unsigned char>(*p);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out.AppendChar(static_cast<char>(c));
        } else if (c == ' ') {
            out.AppendChar('+');
        } else {
            const char escaped[3] = {'%', hex[c >> 4], hex[c & 0xF]};
            out.AppendBytes(escaped, 3);
        }
    }
    return out;
}

void SubmitForm(HtmlDocument& document, HtmlForm& form, const char* submitValue)
{
    form.StoreAll();
    std::vector<HtmlFormPair> pairs;
    form.Collect(pairs);
    pairs.push_back({HtmlString("submit"), HtmlString(submitValue ? submitValue : "")});

    if (form.method.CompareNoCase("GET") == 0) {
        // With action "find", one field q = "a b" and submitValue "Go", this builds
        // "find?q=a+b&submit=Go".
        HtmlString url(form.action);
        url.AppendChar('?');
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (i != 0)
                url.AppendChar('&');
            url.Append(UrlEncodeForm(pairs[i].name.Text()));
            url.AppendChar('=');
            url.Append(UrlEncodeForm(pairs[i].value.Text()));
        }
        // The link is a local without boxes, so the pointer handed to Navigate is good only until
        // this function returns.
        HtmlLink link(&document, url, HtmlString(), HtmlString(), 0, 0, false);
        document.Navigate(&link);
        return;
    }
    const HtmlDefaults& defaults = document.Defaults();
    if (!defaults.submitCallback)
        return;
    // The entries point at texts owned by pairs, so pairs must stay alive and unchanged until the
    // callback returns.
    std::vector<HtmlSubmitPair> texts;
    texts.reserve(pairs.size());
    for (const HtmlFormPair& pair : pairs)
        texts.push_back({pair.name.Text(), pair.value.Text()});
    HtmlSubmitRecord record = {};
    record.cbSize = sizeof(HtmlSubmitRecord);
    record.method = form.method.Text();
    record.action = form.action.Text();
    record.name = form.name.Text();
    record.count = static_cast<uint32_t>(texts.size());
    record.pairs = texts.data();
    defaults.submitCallback(document.GetWindow(), &record, defaults.userValue);
}

// True means that the form was found; it is also the result when no callback is set and the fields
// go nowhere.
bool SubmitFormByName(HtmlDocument& document, const char* formName, const char* submitValue)
{
    HtmlForm* form = FindForm(document, formName);
    if (!form)
        return false;
    SubmitForm(document, *form, submitValue);
    return true;
}

bool ResetFormByName(HtmlDocument& document, const char* formName)
{
    HtmlForm* form = FindForm(document, formName);
    if (!form)
        return false;
    form->ResetAll();
    return true;
}
