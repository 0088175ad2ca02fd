/*
 * Reports a failed FUZZ_CHECK on standard error as file, line and condition, then aborts.
 */
#include "fuzz/support/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz
{

void CheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
    std::abort();
}

} // namespace fuzz
