#include "platform/os/ServiceManager.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace os
{

namespace
{

// What the manager is told is all its own business; output beyond this is noise.
constexpr size_t kMaxCapturedBytes = 4096;
constexpr int kCannotRun = 127;

class FileActions
{
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

int WaitForExit(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return kCannotRun;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

std::string ReadAll(int descriptor)
{
    std::string text;
    char buffer[512];
    for (;;)
    {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return text;
        if (text.size() < kMaxCapturedBytes)
            text.append(buffer, std::min(size_t(count), kMaxCapturedBytes - text.size()));
    }
}

// Runs the program with the arguments and waits for it. With output given, its
// standard output is captured there; otherwise it is dropped.
int Run(const std::vector<std::string>& arguments, std::string* output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int captured[2] = {-1, -1};
    if (output && ::pipe2(captured, O_CLOEXEC) != 0) return kCannotRun;
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(actions.Get(), captured[1], 1);
    else
        posix_spawn_file_actions_addopen(actions.Get(), 1, "/dev/null", O_WRONLY, 0);

    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, argv[0], actions.Get(), nullptr, argv.data(), environ);
    if (output)
    {
        ::close(captured[1]);
        if (spawned == 0) *output = ReadAll(captured[0]);
        ::close(captured[0]);
    }
    if (spawned != 0) return kCannotRun;
    return WaitForExit(child);
}

std::string TrimLineEnds(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

class SystemServiceManager : public ServiceManager
{
public:
    explicit SystemServiceManager(std::string program) : program_(std::move(program)) {}

    // The manager watches the process itself (a simple service).
    void ReportStatus(const ServiceStatus&) override {}

    int EnableUnit(const std::string& unitFile) override { return Command({"enable", "--", unitFile}); }
    int DisableUnit(const std::string& unitName) override { return Command({"disable", "--", unitName}); }
    int ReloadUnits() override { return Command({"daemon-reload"}); }

    std::string GetActiveState(const std::string& unitName) override
    {
        std::string state;
        // The exit status only says whether the unit is active; the text says more.
        Run({program_, "is-active", "--", unitName}, &state);
        return TrimLineEnds(state);
    }

private:
    // Never waits for a password prompt: the terminal's input is the console's.
    int Command(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {program_, "--no-ask-password"});
        return Run(arguments, nullptr);
    }

    std::string program_;
};

} // namespace

std::unique_ptr<ServiceManager> CreateSystemServiceManager(const std::string& program)
{
    return std::make_unique<SystemServiceManager>(program);
}

} // namespace os
