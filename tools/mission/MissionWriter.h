#pragma once
// Missions as the game saves them: nodes built in a plain scene and written by
// the mission writer (krSerializeSave), for the demo, tests and fuzz seeds.
#include "engine/core/base/krString.h"
#include "engine/core/scene/krScene.h"
#include "tools/mission/DumpBuilder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class krNetScene;

namespace mission
{

// A scene that numbers its entities from 0x10000, as a level's mission does.
std::unique_ptr<krNetScene> MakeMissionScene();
// A new node of that kind in the scene, which owns it; id is set to its id.
template <class T> T* AddNode(krScene& scene, int32_t& id)
{
    auto made = std::make_unique<T>();
    T* node = made.get();
    id = scene.AddEntity(std::move(made));
    return node;
}
// The dump of what the roots reach, byte-reversed with swap.
std::vector<uint8_t> SaveMission(krScene& scene, const std::vector<int32_t>& roots, bool swap = false);

// The demo's mission: a start node naming "Maps\World.KRW", loaded fast, that
// runs "FinishStart()" through a text note and an add-variable node, disables
// the target "RaceEnd", whose firing ends the game on "End.krMenu" with
// success, arms a key trigger waiting for any key, linked to a relay, makes the
// two cars of the grid (AddDemoCars), for which the first gate of the demo's
// course (AddDemoCourse) opens, and runs a three-second scripted camera shot
// over the start, whose end a script line prints, and sets a traffic manager
// going once the race starts; puts the helicopter "Demo" beside the start; sets
// the level's lighting, a sun and the sky set "Demo" when it starts; and the
// target "Garage" where the demo's garage shows its car.
std::vector<uint8_t> DemoMission(int32_t players = 1);
// The demo's mission for a race of three players (records 0 to 2: the
// server's own, then its two clients'): "Player 1" to "Player 3", then "AI 1"
// to "AI 5" on the grid.
inline std::vector<uint8_t> DemoMPMission()
{
    return DemoMission(3);
}
// The demo sky's "Flare.TKS" as the flare-saving command writes it: the tag
// "KR2", its marker and the unit direction towards the demo mission's sun.
std::vector<uint8_t> DemoSkyFlare();
// The demo level without cars: a start node naming "Maps\World.KRW", whose
// game layer keeps updating while lobbies are set up.
std::vector<uint8_t> DemoLobbyMission();
// A race on the demo level of the first `cars` places of the demo's grid and
// its course, without players: the start node makes the cars, and a rush
// start gives them drivers, counts down and runs "FinishStart()".
std::vector<uint8_t> ShortDemoRace(size_t cars);
// A start node linked to one node of each logic kind, with values other than
// the defaults; the count, delay and relay nodes linked on.
std::vector<uint8_t> LogicMission();
// A start node linked to HUD links (a counter's text, an arrow, a Custom one
// that fires a screen image, which fires an end game), values other than the
// defaults.
std::vector<uint8_t> ScreenMission();
// A start node firing a volume whose enter event is linked to a killed and a
// damage event, with leave, near, building and player-car nodes; values other
// than the defaults.
std::vector<uint8_t> EventMission();
// One mission per node kind built: the kind's default node as the only root.
std::vector<std::pair<std::string, std::vector<uint8_t>>> KindMissions();

// What a level's start node publishes.
struct LevelStart
{
    krString map{u"Maps\\World.KRW"};
    krString loadScreen{u"Menu\\Loading.krMenu"};
    krString textureDir{u"Textures"};
    bool fastLoad = false;
    bool loadScreenInput = false;
};
// A level's mission as the game's tests load it. Roots: the start node, then
// that many helicopter nodes named "Chopper1", "Chopper2", ..., then that many
// key triggers waiting for "MenuKeys[0]", "MenuKeys[1]", ..., each linked to a
// count trigger of its own (read right after it).
std::vector<uint8_t> LevelMission(const LevelStart& start = {}, int32_t choppers = 0,
                                  int32_t keyTriggers = 0);
// Relays and a key trigger linked to each other: a chain of three, a node
// linked to itself, two links to one node and a link to an entity that is gone.
std::vector<uint8_t> LinkedMission();

} // namespace mission
