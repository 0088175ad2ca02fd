#pragma once
// The visual-script compiler: an XML source in, a compiled ".XSC" file out.
// Until the compiler is built, krVisualScriptStandIn.cpp stands in for it
// and writes nothing.
#include "engine/core/base/krString.h"

#include <cstdint>

class krScriptCompiler
{
public:
    krScriptCompiler();
    ~krScriptCompiler();
    krScriptCompiler(const krScriptCompiler&) = delete;
    krScriptCompiler& operator=(const krScriptCompiler&) = delete;

    // Reads the source; "Reading error in <name>" on the console when it cannot.
    bool ReadScriptXml(const krString& fileName);
    // False when the file could not be written.
    bool WriteCompiledScript(const krString& fileName, int32_t flag);
};
