#pragma once
// What answers commands: a table of handlers and of enable-state handlers by
// command id. A command goes along a route of targets (the active view, its
// document, its frame, the main frame, the application); the first target
// that knows the id runs it. A command that no target on the route knows is
// shown disabled.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui
{

// The state a menu item or tool-bar button shows for a command.
struct CommandState
{
    bool enabled = false;
    // 0 unchecked, 1 checked.
    int32_t checked = 0;
};

class CommandTarget
{
public:
    using Handler = std::function<void(uint32_t id)>;
    using Updater = std::function<void(uint32_t id, CommandState& state)>;

    CommandTarget() = default;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;
    virtual ~CommandTarget() = default;

    // Runs the command when this target knows it; false otherwise.
    virtual bool RunCommand(uint32_t id);
    // Fills the state when this target knows the id: an enable-state handler
    // decides, else a command handler makes it enabled. False when unknown.
    virtual bool QueryCommand(uint32_t id, CommandState& state);

    // Each id of [first, last]; later entries for an id win.
    void AddCommand(uint32_t id, std::function<void()> handler);
    void AddCommandRange(uint32_t first, uint32_t last, Handler handler);
    void AddUpdate(uint32_t id, Updater updater);
    void AddUpdateRange(uint32_t first, uint32_t last, Updater updater);

private:
    template <class T> struct Entry
    {
        uint32_t first;
        uint32_t last;
        T call;
    };
    template <class T> static const T* Find(const std::vector<Entry<T>>& entries, uint32_t id);

    std::vector<Entry<Handler>> handlers_;
    std::vector<Entry<Updater>> updaters_;
};

// Runs the command at the first target of the route that knows it.
bool RouteCommand(const std::vector<CommandTarget*>& route, uint32_t id);
// The state the first target that knows the id gives; disabled when none does.
CommandState QueryRoute(const std::vector<CommandTarget*>& route, uint32_t id);

} // namespace ui
