#pragma once
// The program as a service: the service's body runs the whole program, and the
// stop and shutdown controls end it by clearing the engine's running flag. On
// this system the controls arrive as signals: SIGTERM (the manager's stop) is
// the stop control, SIGINT the shutdown control.
#include <cstdint>
#include <functional>

enum krServiceControlCode : uint32_t
{
    krServiceControlStop = 1,
    krServiceControlPause = 2,
    krServiceControlContinue = 3,
    krServiceControlInterrogate = 4,
    krServiceControlShutdown = 5,
};

// Reports start pending and running, prints "Service started", runs the program
// body once, then reports stop pending and stopped. False, without running the
// body, when the controls cannot be received; the caller then goes on as an
// ordinary run.
bool ServiceMain(const std::function<void()>& runProgram);

// Any thread; what the service does for each control.
void ServiceControlHandler(uint32_t control);

class krString;

// The dispatcher that the program installs for "Service=<name>": the program
// body runs as the service (ServiceMain); false when it could not.
bool DispatchService(const krString& name);
