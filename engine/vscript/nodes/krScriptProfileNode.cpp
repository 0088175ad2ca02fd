// The stopwatch: Start starts the interval, Stop prints the time since Start or
// the previous Stop to standard output (not to the console).
#include "engine/core/base/krString.h"
#include "engine/core/base/krTimer.h"
#include "engine/vscript/nodes/krScriptNodeTypes.h"
#include "engine/vscript/nodes/krScriptProfileOutput.h"
#include "platform/os/Terminal.h"

#include <string>

namespace
{

struct krScriptProfileState
{
    krTimer timer;
};

// A function-local static shared by all stopwatch nodes; it stays empty until
// SetScriptProfileOutput fills it.
krScriptProfileOutput& ProfileOutput()
{
    static krScriptProfileOutput output;
    return output;
}

void ProfileStart(void* node, krScheduler&)
{
    static_cast<krScriptProfileState*>(node)->timer.Start();
}

void ProfileStop(void* node, krScheduler&)
{
    const std::string line = FormatScriptProfileLine(static_cast<krScriptProfileState*>(node)->timer.Lap());
    // An empty std::function tests false, so without a hook the line goes to file descriptor 1.
    if (ProfileOutput())
        ProfileOutput()(line);
    else
        os::WriteAll(1, line);
}

} // namespace

void SetScriptProfileOutput(krScriptProfileOutput output)
{
    ProfileOutput() = std::move(output);
}

std::string FormatScriptProfileLine(float seconds)
{
    // Seconds times 1000 give milliseconds, so 0.0123456 s prints "Time = 12.35ms".
    return krString::Format(u"Time = %.2fms\r\n", double(seconds * 1000.0f)).ToUtf8();
}

const krScriptNodeType& ScriptProfileType()
{
    static const krScriptCallPinIn callIns[] = {{"Start", &ProfileStart}, {"Stop", &ProfileStop}};
    static const krScriptNodeType type =
        MakeScriptNodeType<krScriptProfileState>("krScriptProfile", callIns, {}, {}, {}, {});
    return type;
}
