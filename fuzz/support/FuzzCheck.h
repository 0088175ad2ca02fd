#pragma once
// What a harness asserts beyond "no crash". A failed check aborts, which both
// libFuzzer and the replay test report together with the input.
#define FUZZ_CHECK(condition) ((condition) ? void(0) : ::fuzz::CheckFailed(#condition, __FILE__, __LINE__))

namespace fuzz
{

[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);

} // namespace fuzz
