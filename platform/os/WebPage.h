#pragma once
// Opening a web page in the desktop's browser. The desktop's default handler
// for the page chooses the browser; the page must be checked by the caller
// (only http and https pages reach a handler). Main thread only.
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace os
{

class WebPageOpener
{
public:
    virtual ~WebPageOpener() = default;
    // True when the handler was started; false, with the reason in why, else.
    virtual bool Open(const std::string& url, std::string& why) = 0;
};

// Starts the handler program with the page as its one argument, never through
// a shell, and without LD_PRELOAD in its environment (an injected library of
// the game breaks a browser started from it). Finished children are reaped on
// later calls without waiting; SIGCHLD is left alone.
class DesktopWebPageOpener : public WebPageOpener
{
public:
    explicit DesktopWebPageOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(const std::string& url, std::string& why) override;
    // Reaps the children that have ended; the number still running.
    size_t Reap();

private:
    std::string program_;
    std::vector<pid_t> children_;
};

// The opener the game uses: the desktop's unless another was set (null puts
// the desktop's back).
WebPageOpener& GetWebPageOpener();
void SetWebPageOpener(WebPageOpener* opener);

} // namespace os
