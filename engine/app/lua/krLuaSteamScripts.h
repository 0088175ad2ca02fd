#pragma once
// The Steam layer's way to the scripts, over a script host: its state, its
// protected call and its lines, with their console reports.
#include "engine/app/lua/krLuaHost.h"
#include "engine/net/krSteamScripts.h"

class krLuaSteamScripts final : public krSteamScripts
{
public:
    explicit krLuaSteamScripts(krLuaHost& host) : host_(host) {}
    lua_State* GetState() override { return host_.GetState(); }
    bool Call(int arguments) override { return host_.Call(arguments, 0); }
    void RunLine(std::string_view text) override { host_.RunBuffer(0, text.data(), text.size()); }

private:
    krLuaHost& host_;
};
