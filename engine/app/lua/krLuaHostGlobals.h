#pragma once
// The globals the host gives every script: print, dofile, dofiles, DebugFile,
// the platform queries win32, wii and xbox, save_string, load_string and
// mem_stats, and the guarded chunk loaders.
class krLuaHost;

void RegisterHostGlobals(krLuaHost& host);
