// The listener of the game-server client: told of every reply as (reply id, result code).
#pragma once

class CBusCallback {
public:
    virtual ~CBusCallback() = default;
    virtual void OnProtocol(int replyId, int result) = 0;
};
