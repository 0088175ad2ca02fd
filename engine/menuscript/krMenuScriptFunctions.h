#pragma once
// The script functions of the engine's menu functions: the sliding and fade
// references by name (slidingfunc_setindex, slidingfunc_clearreference,
// fadefunc_setindex, fadefunc_clearreference), language texts
// (getlanguagestring, translate and Translate, one function) and the list
// updaters' selections (listupdater_setselection). Names and keys are strings
// (a number is taken as its text) and indices numbers, checked as every
// script function checks its arguments.
class krLuaHost;

// In that order.
void RegisterMenuScriptCommands(krLuaHost& host);
