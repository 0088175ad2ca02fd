#pragma once
// Stand-in for the visual-script services until the visual script is built:
// node registration, the compiler and krScriptMain only log what they are asked
// to do, one line per call ("ReadScriptXml Name.XML", "CallIn Entry", ...).
// The stand-in keeps every script until the program ends. Delete when the
// visual script lands.
#include <string>
#include <vector>

std::vector<std::string>& VisualScriptStandInLog();
