#pragma once
// Where the stopwatch node prints: the process's standard output unless a test
// hears it instead.
#include <functional>
#include <string_view>

using krScriptProfileOutput = std::function<void(std::string_view text)>;
// An empty output (the default) writes to standard output.
void SetScriptProfileOutput(krScriptProfileOutput output);
// "Time = <ms with two decimals>ms" and CR LF.
std::string FormatScriptProfileLine(float seconds);
