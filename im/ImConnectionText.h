// What the user is told when the IM connection could not be made or was lost: the cause by name
// (the server's certificate, the server out of reach, the password), from the connection state
// (the XMPP library's connection error, 18 for a connect call that failed, 19 for no answer in
// time).
#pragma once

#include <string>

// The box shown when signing in failed.
std::u16string ImConnectFailureText(int state);
// The line shown in the open chats when a signed-in connection was lost, and when it is back.
std::u16string ImConnectionLostText(int state);
std::u16string ImConnectionBackText();
