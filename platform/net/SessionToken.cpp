#include "platform/net/SessionToken.h"

#include <sys/random.h>

namespace net
{

uint64_t UnpredictableToken()
{
    uint64_t token = 0;
    // The system's pool is ready once the machine has booted; a short read
    // or an interruption only asks again.
    while (token == 0)
    {
        uint64_t read = 0;
        if (getrandom(&read, sizeof read, 0) == ssize_t(sizeof read)) token = read;
    }
    return token;
}

} // namespace net
