#pragma once
// steam_getsmallfriendavatar(user, texture): copies a friend's small avatar
// into a texture the script made. True only when the platform has a picture of
// the texture's exact size and the copy succeeded; otherwise the texture keeps
// what it held. Registered among the platform's script functions.
struct lua_State;

int SteamSmallFriendAvatar(lua_State* state);
