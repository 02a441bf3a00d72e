#pragma once

#include <sodium.h>

// libsodium is initialised once per process, on first use; false when it cannot start (then
// nothing is encrypted or decrypted).
inline bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}
