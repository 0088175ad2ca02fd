/*
 * Keeps two per-target tables of id ranges, one of command handlers and one of enable-state
 * handlers, both searched newest first. It walks a route of targets so that the first target whose
 * tables cover an id runs it or reports its state.
 */
#include "platform/ui/CommandTarget.h"

#include <utility>

namespace ui
{

template <class T> const T* CommandTarget::Find(const std::vector<Entry<T>>& entries, uint32_t id)
{
    // Scanning from the back makes the latest entry win: after AddCommandRange(100, 199, a) and
    // AddCommand(150, b), id 150 runs b and id 151 runs a.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (id >= entry->first && id <= entry->last) return &entry->call;
    return nullptr;
}

bool CommandTarget::RunCommand(uint32_t id)
{
    const Handler* handler = Find(handlers_, id);
    if (!handler) return false;
    // A copy: the handler may change this target's tables, or delete the target.
    const Handler call = *handler;
    call(id);
    return true;
}

bool CommandTarget::QueryCommand(uint32_t id, CommandState& state)
{
    if (const Updater* updater = Find(updaters_, id))
    {
        // Enabled is set before the updater runs, so an updater that leaves it alone shows the
        // command enabled; checked keeps whatever value the caller passed in.
        state.enabled = true;
        (*updater)(id, state);
        return true;
    }
    if (!Find(handlers_, id)) return false;
    state.enabled = true;
    return true;
}

void CommandTarget::AddCommand(uint32_t id, std::function<void()> handler)
{
    handlers_.push_back({id, id, [handler = std::move(handler)](uint32_t) { handler(); }});
}

void CommandTarget::AddCommandRange(uint32_t first, uint32_t last, Handler handler)
{
    handlers_.push_back({first, last, std::move(handler)});
}

void CommandTarget::AddUpdate(uint32_t id, Updater updater)
{
    updaters_.push_back({id, id, std::move(updater)});
}

void CommandTarget::AddUpdateRange(uint32_t first, uint32_t last, Updater updater)
{
    updaters_.push_back({first, last, std::move(updater)});
}

bool RouteCommand(const std::vector<CommandTarget*>& route, uint32_t id)
{
    for (CommandTarget* target : route)
        if (target && target->RunCommand(id)) return true;
    return false;
}

CommandState QueryRoute(const std::vector<CommandTarget*>& route, uint32_t id)
{
    CommandState state;
    for (CommandTarget* target : route)
        if (target && target->QueryCommand(id, state)) return state;
    return {};
}

} // namespace ui
