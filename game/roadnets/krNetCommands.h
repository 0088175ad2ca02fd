#pragma once
// The nets' debug commands, registered through the program's script host when
// a net is made for a game layer: "shownodes" and "paintnodes [file]" by the
// car nets, "showroad", "animategrow", "animateweight" and "calcpath" by the
// road graph. Registering again binds the same functions. They act on the
// game bound with the script state (its switches, its level's AI net);
// without one they do nothing.
void krRegisterCarNetCommands();
void krRegisterRoadGraphCommands();
