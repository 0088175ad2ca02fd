#pragma once
// Debug checks. KR_ASSERT is on in builds without NDEBUG and wherever
// RUVEX_CHECKS is defined (the sanitizer build); elsewhere it compiles to
// nothing and never evaluates its expression. A failed check prints the
// expression and where it stands, then aborts, unless a test has put its own
// handler in place.
//
// KR_ASSERT_MAIN_THREAD guards what only the main thread may do: the thread
// that started the process and runs the program body.

#if !defined(NDEBUG) || defined(RUVEX_CHECKS)
#define KR_CHECKS 1
#else
#define KR_CHECKS 0
#endif

using krCheckFailureHandler = void (*)(const char* expression, const char* file, int line);

// Null puts back the default (print and abort). Returns the handler it replaces.
krCheckFailureHandler SetCheckFailureHandler(krCheckFailureHandler handler);
void krCheckFailed(const char* expression, const char* file, int line);

bool krIsMainThread();

#if KR_CHECKS
#define KR_ASSERT(expression) ((expression) ? void(0) : krCheckFailed(#expression, __FILE__, __LINE__))
#else
#define KR_ASSERT(expression) void(sizeof(bool(expression)))
#endif

#define KR_ASSERT_MAIN_THREAD() KR_ASSERT(krIsMainThread())
