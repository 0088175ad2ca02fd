#pragma once
// The nets' debug commands, registered through the program's script host when
// a net is made for a game layer: "shownodes" and "paintnodes [file]" by the
// car nets, "showroad", "animategrow", "animateweight" and "calcpath" by the
// road graph. Registering again binds the same functions. The switches they
// toggle are those of the game bound with the script state; without one they
// do nothing.
class krGameWorldAccess;

void krRegisterCarNetCommands(krGameWorldAccess& game);
// "paintnodes" paints the AI net of the game its commands were last
// registered for; once that game is forgotten it paints nothing.
void krForgetCarNetCommandsGame(const krGameWorldAccess& game);
void krRegisterRoadGraphCommands();
