/*
 * Keeps a process-wide list of registrar functions, without duplicates and in the order they were
 * first added, and runs each one on a given host.
 */
#include "engine/app/lua/krScriptRegistrars.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<krScriptRegistrar>& Registrars()
{
    static std::vector<krScriptRegistrar> registrars;
    return registrars;
}
} // namespace

void AddScriptRegistrar(krScriptRegistrar registrar)
{
    std::vector<krScriptRegistrar>& registrars = Registrars();
    if (std::find(registrars.begin(), registrars.end(), registrar) == registrars.end())
        registrars.push_back(registrar);
}

void RunScriptRegistrars(krLuaHost& host)
{
    for (krScriptRegistrar registrar : Registrars())
        registrar(host);
}
