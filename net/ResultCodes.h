// The game servers' result codes (field 0 of every reply) and the texts the reply log prints.
#pragma once

constexpr int kResultOk = 0;
constexpr int kResultFailed = 1;
constexpr int kResultConnectFailed = 7;
constexpr int kResultConnectTimeout = 10;
constexpr int kResultTokenError = 14;
constexpr int kResultEmpty = 100;

// The text of a code; "Unknow Result" for codes without one.
const char* ResultCodeText(int code);
