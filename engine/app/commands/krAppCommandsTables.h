#pragma once
// The application's script commands by theme; RegisterAppCommands registers
// them all.
#include "engine/app/lua/krScriptCommand.h"

#include <span>

// setappname, setwarninglevel, setwindowed, setdebug, setforcepsm, setforcevsm,
// setlanguage, setmemdebug, detectfirstrun, initfonts.
std::span<const krScriptCommand> GetAppSettingsCommands();
// var, getvar, printvar, getshadervar, configsave.
std::span<const krScriptCommand> GetAppVariableCommands();
// detectinstance.
std::span<const krScriptCommand> GetAppInstanceCommands();
// createmenu, menuenabled, pushmenu, popmenu, clearmenustack, ClearMenuStack.
std::span<const krScriptCommand> GetAppMenuCommands();
// The set_menuitem_ family.
std::span<const krScriptCommand> GetAppMenuItemCommands();
// scriptinit, scriptcompile, scriptload.
std::span<const krScriptCommand> GetAppVisualScriptCommands();
// bind, unbind, unbindall.
std::span<const krScriptCommand> GetKeyBindingCommands();
