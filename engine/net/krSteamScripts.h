#pragma once
// How the Steam layer reaches the scripts: the script state to push an event's
// function and arguments on, a protected call that prints what fails, and a
// line of script text run the same way. The application implements it over its
// script host.
#include <string_view>

struct lua_State;

class krSteamScripts
{
public:
    virtual ~krSteamScripts() = default;
    // Null when scripts cannot run.
    virtual lua_State* GetState() = 0;
    // Calls the function below the arguments with no results; a failure is
    // printed as the script host prints errors.
    virtual bool Call(int arguments) = 0;
    virtual void RunLine(std::string_view text) = 0;
};
