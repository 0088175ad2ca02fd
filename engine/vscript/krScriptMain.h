#pragma once
// One loaded visual script, seen from its host: named entry points to call,
// named results to read, and named call-outs and data-ins the host binds.
// Names the script does not export are ignored. Until the visual script is
// built, krVisualScriptStandIn.cpp stands in for it.
#include "engine/core/base/krString.h"

class krScheduler;

using krScriptCallMethod = void (*)(void* object, krScheduler& scheduler);
// Fills the value (of the type the pin carries) for the caller.
using krScriptDataMethod = void (*)(void* object, krScheduler& scheduler, void* value);

class krScriptMain
{
public:
    // A script owns itself: it goes when its last reference is given back.
    static krScriptMain* Create();

    // A missing or foreign file leaves the script as it was.
    void LoadCompiledScript(const krString& fileName);
    void BindCallOut(const krString& name, void* object, krScriptCallMethod method);
    void BindDataIn(const krString& name, krScriptDataMethod method, void* object);
    void CallIn(krScheduler& scheduler, const krString& name);
    // A name the script does not export leaves the value as it was.
    void ReadDataOut(krScheduler& scheduler, const krString& name, void* value);

private:
    krScriptMain() = default;
};
