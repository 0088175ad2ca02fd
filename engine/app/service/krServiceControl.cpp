/*
 * Runs the program as a service: ServiceMain reports each state change and runs the body on the
 * calling thread, while a second thread turns stop signals into controls. Status changes from both
 * threads go through statusMutex, and a stop clears the engine's running flag so that the body
 * returns and ServiceMain reports the final states.
 */
#include "engine/app/service/krServiceControl.h"

#include "engine/app/service/krServiceManager.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "platform/os/Signals.h"
#include "platform/os/Thread.h"

#include <mutex>

namespace
{

// The status lives between the service's thread and the thread the controls
// arrive on; every change is reported while it is held, so reports keep order.
std::mutex statusMutex;
os::ServiceStatus serviceStatus;

// Callers hold statusMutex.
void ReportStatus()
{
    GetServiceManager().ReportStatus(serviceStatus);
}

void SetServiceState(os::ServiceState state, uint32_t acceptedControls)
{
    std::lock_guard<std::mutex> guard(statusMutex);
    serviceStatus.state = state;
    serviceStatus.acceptedControls = acceptedControls;
    ReportStatus();
}

void Stop()
{
    krConsoleHub::Printf("SERVICE_CONTROL_STOP");
    {
        std::lock_guard<std::mutex> guard(statusMutex);
        // Only the state changes; the accepted controls stay as Running set them.
        serviceStatus.state = os::ServiceState::StopPending;
        ReportStatus();
    }
    // Outside the lock: ending the program body is what lets ServiceMain go on to report Stopped.
    krEngine::Global().SetRunning(false);
}

void ReportUnchanged(const char* message)
{
    if (message) krConsoleHub::Printf("%S", message);
    std::lock_guard<std::mutex> guard(statusMutex);
    ReportStatus();
}

// Hands every stop signal to the control handler until the watch is cancelled.
int32_t ForwardControls(os::StopSignalWatch& watch)
{
    for (;;)
    {
        // Wait gives None once the watch is cancelled, which ends the thread.
        switch (watch.Wait())
        {
        case os::StopSignal::None:
            return 0;
        case os::StopSignal::Terminate:
            ServiceControlHandler(krServiceControlStop);
            break;
        case os::StopSignal::Interrupt:
            ServiceControlHandler(krServiceControlShutdown);
            break;
        }
    }
}

} // namespace

void ServiceControlHandler(uint32_t control)
{
    switch (control)
    {
    case krServiceControlStop:
    case krServiceControlShutdown:
        Stop();
        break;
    case krServiceControlPause:
        ReportUnchanged("SERVICE_CONTROL_PAUSE");
        break;
    case krServiceControlContinue:
        ReportUnchanged("SERVICE_CONTROL_CONTINUE");
        break;
    case krServiceControlInterrogate:
        ReportUnchanged("SERVICE_CONTROL_INTERROGATE");
        break;
    default:
        ReportUnchanged(nullptr);
        break;
    }
}

bool ServiceMain(const std::function<void()>& runProgram)
{
    {
        std::lock_guard<std::mutex> guard(statusMutex);
        // Reset so that a second call starts from a default status.
        serviceStatus = os::ServiceStatus{};
    }
    std::unique_ptr<os::StopSignalWatch> watch = os::StopSignalWatch::Install();
    if (!watch) return false;
    os::Thread controls =
        os::Thread::Start([&watch] { return ForwardControls(*watch); }, os::ThreadPriority::Normal);
    // Both failures return before any status report, so the body has not run.
    if (!controls.IsStarted()) return false;

    SetServiceState(os::ServiceState::StartPending, 0);
    SetServiceState(os::ServiceState::Running, os::kServiceAcceptsStopAndShutdown);
    krConsoleHub::Printf("Service started");
    runProgram();
    SetServiceState(os::ServiceState::StopPending, os::kServiceAcceptsStopAndShutdown);
    SetServiceState(os::ServiceState::Stopped, 0);

    // Cancel comes first; Join would otherwise wait on a thread still blocked in Wait.
    watch->Cancel();
    controls.Join();
    return true;
}
