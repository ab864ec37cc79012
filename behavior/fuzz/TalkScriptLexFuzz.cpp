// Talk-script text from the data archives (or the server's news) through the lexer. Every token
// must be of a known kind; a Param never has empty text; a Command, Percent, OpenBlock or
// CloseBlock token is its line's first segment less one character, so it holds no CR LF.
#include <cstddef>
#include <cstdint>
#include <string>

#include "behavior/CLex.h"
#include "testing/FuzzSupport.h"

namespace {

void Drain(FsmScript::CLex& lex)
{
    for (FsmScript::TokenPtr token = lex.PopToken(); token; token = lex.PopToken()) {
        felbix_fuzz::Check(token->kind >= FsmScript::OpenBlock && token->kind <= FsmScript::FileInfo);
        felbix_fuzz::Check(token->kind != FsmScript::Param || !token->text.empty());
        felbix_fuzz::Check(token->text.find("\r\n") == std::string::npos);
    }
    felbix_fuzz::Check(!lex.PeekToken());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FsmScript::CLex lex(text);
    if (lex.SelectScript(""))
        Drain(lex);
    // The name of the first header, as the database would ask for it.
    const size_t header = text.find("@name param=");
    if (header != std::string::npos) {
        size_t end = text.find_first_of("\r ", header + 12);
        if (lex.SelectScript(text.substr(header + 12, end == std::string::npos ? end : end - header - 12)))
            Drain(lex);
    }
    return 0;
}
