/*
 * Turns a connection state into Chinese text for the user in two steps: CauseOf first groups the
 * numeric states into a few causes, then each public function words the cause for its own place. A
 * sign-in failure gets a full sentence, a lost connection a short phrase set into a common frame.
 */
#include "im/ImConnectionText.h"

#include "common/native/gloox.h"

namespace {

enum class Cause { Password, Certificate, Unreachable, NoAnswer, Closed, Other };

// Takes an int rather than the library's enum because 18 and 19 are handled alongside its values.
// A state not listed falls to Other, whose texts show the number.
Cause CauseOf(int state)
{
    switch (state) {
    case gloox::ConnAuthenticationFailed:
    case gloox::ConnNoSupportedAuth: return Cause::Password;
    case gloox::ConnTlsFailed:
    case gloox::ConnTlsNotAvailable: return Cause::Certificate;
    case gloox::ConnConnectionRefused:
    case gloox::ConnDnsError:
    case gloox::ConnIoError:
    case 18: return Cause::Unreachable;
    case 19: return Cause::NoAnswer;
    case gloox::ConnStreamError:
    case gloox::ConnStreamClosed: return Cause::Closed;
    default: return Cause::Other;
    }
}

// Decimal digits and the minus sign are ASCII, so each char widens directly to one UTF-16 unit.
std::u16string Digits(int state)
{
    const std::string digits = std::to_string(state);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string ImConnectFailureText(int state)
{
    switch (CauseOf(state)) {
    case Cause::Password: return u"很抱歉，服务器说你的用户名或者密码有错误；请再试一次 ^_^";
    case Cause::Certificate: return u"很抱歉，聊天服务器的安全证书无法验证，为了安全没有连接；请稍后再试 ^_^";
    case Cause::Unreachable: return u"很抱歉，尝试连接服务器失败；\n可能没有可用的网络连接\n^_^";
    case Cause::NoAnswer:
        return u"很抱歉，在规定的时间里没有收到服务器反馈；可能系统正忙，或者网络速度太慢；请稍后再试 ^_^";
    case Cause::Closed: return u"很抱歉，服务器关闭了连接；请稍后再试 ^_^";
    // Leaves the switch for the return below, the only text here that needs the state number.
    case Cause::Other: break;
    }
    return u"很抱歉，连接服务器时发生未知错误；请再试一次 ^_^ (错误代码 : " + Digits(state) + u"\n)";
}

std::u16string ImConnectionLostText(int state)
{
    // Only a fragment, without closing punctuation, because the frame below puts it in brackets in
    // mid-sentence.
    std::u16string cause;
    switch (CauseOf(state)) {
    case Cause::Password: cause = u"用户名或者密码有错误"; break;
    case Cause::Certificate: cause = u"聊天服务器的安全证书无法验证"; break;
    case Cause::Unreachable: cause = u"连不上聊天服务器"; break;
    case Cause::NoAnswer: cause = u"聊天服务器没有反馈"; break;
    case Cause::Closed: cause = u"聊天服务器关闭了连接"; break;
    case Cause::Other: cause = u"错误代码 " + Digits(state); break;
    }
    return u"和聊天服务器的连接断开了（" + cause + u"），正在重新连接……";
}

std::u16string ImConnectionBackText()
{
    return u"已经重新连上聊天服务器。";
}
