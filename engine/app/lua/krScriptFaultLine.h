#pragma once
// Where a script file that does not compile stops being sound.
#include <cstddef>
#include <string_view>
#include <vector>

// The bytes of the script up to the end of the line that the compiler's
// message names ("...:<line>: ..."), lines counted as the compiler counts them
// (LF, CR, CR LF and LF CR each end one); the whole script when the message
// names no line of it.
size_t ScriptBytesThroughFaultLine(std::string_view script, std::string_view message);

// Where the script's top-level statements start, in order, from the second one
// on and before end: the places where a prefix of the script that holds only
// complete statements can end. Found from the tokens alone, in one pass, so a
// place may still be inside a statement the compiler would see differently;
// the compiler has the last word.
std::vector<size_t> ScriptStatementStarts(std::string_view script, size_t end);
