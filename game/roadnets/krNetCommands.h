#pragma once
// The nets' debug commands, registered through the script host of the game a
// net is made for (none without a host): "shownodes" and "paintnodes [file]" by the
// car nets, "showroad", "animategrow", "animateweight" and "calcpath" by the
// road graph. Registering again binds the same functions. They act on the
// game bound with the script state (its switches, its level's AI net);
// without one they do nothing.
class krLuaHost;

void krRegisterCarNetCommands(krLuaHost* host);
void krRegisterRoadGraphCommands(krLuaHost* host);
