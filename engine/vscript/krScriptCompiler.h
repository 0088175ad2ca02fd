#pragma once
// The visual-script compiler: an XML source in, a compiled ".XSC" file out.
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
    bool WriteCompiledScript(const krString& fileName, int32_t flag);
};
