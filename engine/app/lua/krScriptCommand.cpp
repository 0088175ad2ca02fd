#include "engine/app/lua/krScriptCommand.h"

#include "engine/app/lua/krLuaHost.h"

#include <vector>

void RegisterScriptCommands(krLuaHost& host, std::span<const krScriptCommand> commands, const char* tableName)
{
    std::vector<luaL_Reg> list;
    list.reserve(commands.size() + 1);
    for (const krScriptCommand& command : commands)
        list.push_back({command.name, command.function});
    list.push_back({nullptr, nullptr});
    host.RegisterLibrary(tableName, list.data());
}
