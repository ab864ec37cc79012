// OpenSSL's libcrypto, as Debian built it (the benchmarks compare our MD5 with it).
#pragma once
#include "common/native/begin.h"
#include <openssl/evp.h>
#include "common/native/end.h"
