#pragma once
// Script text from another machine is never compiled: it must read as one call
// Name(literal, ...) whose literals are nil, true, false, numbers or quoted
// strings. The receiver then calls the function of that name from the script's
// own list of allowed events.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct krSteamEventValue
{
    enum Kind
    {
        Nil,
        Boolean,
        Number,
        String,
    };
    Kind kind = Nil;
    bool boolean = false;
    double number = 0.0;
    std::string text;
};

struct krSteamEvent
{
    std::string name;
    std::vector<krSteamEventValue> arguments;
};

// None for any text of another form. An optional ';' may end the call.
std::optional<krSteamEvent> ParseSteamEvent(std::string_view text);
