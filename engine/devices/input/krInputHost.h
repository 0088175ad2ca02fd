#pragma once
// What the input device needs of the program around it: the script host that
// it calls and registers its script functions with, the language texts that
// name keys, and whether the engine draws (the cursor is scaled to the virtual
// screen only then). Start-up gives the program's; tests give their own.
#include "engine/core/base/krString.h"

#include <cstdint>

class krInputHost
{
public:
    virtual ~krInputHost() = default;

    // A line of script text that the device made itself (a call with numbers).
    virtual void RunScript(const krString& line) = 0;
    // The global script function with one string argument, passed as a value:
    // text from outside never becomes script text.
    virtual void CallScript(const char* function, const krString& argument) = 0;
    // set_activejoystick, getpressure and GetPressure, and CalibrateSixense,
    // which act on the engine's input device.
    virtual void RegisterScriptFunctions() = 0;
    virtual krString GetLanguageText(const krString& key) = 0;
    virtual bool HasVideoDevice() const = 0;
};

// "KeyInput(<code>)": the scripts hear of an input that went down. Nothing
// without a host.
inline void RunKeyInput(krInputHost* host, int32_t code)
{
    if (host) host->RunScript(krString::Format(u"KeyInput(%i)", code));
}
