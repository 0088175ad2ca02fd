#pragma once
// The start of every level load: the pre-read of the level's mission file,
// which reads the mission's start node into a scene of its own and fires it,
// so that it names the level, its loading screen and texture folder; and the
// mission editor's test run of the mission it has just saved. Main thread only.
#include <span>

class krGameMission;
class krSerializeFactory;
struct krLevelSettings;
class krString;

// False when the file does not exist or is damaged (the reader's line names
// it); otherwise the start node (if the file holds one) has published the level
// settings into settings. Reads with the registry's factories.
bool LoadMissionScript(const krString& path, krLevelSettings& settings);
// The same with the factories given. Only the dump's first root is read (a
// start node read here leaves its base block, so what follows it cannot be), and
// only a start node is fired, with instigator 0: the pre-read's game answers as
// no game does but for the settings, so nothing else in it may act. Whatever
// was read is gone when it returns.
bool PreReadMission(const krString& path, std::span<const krSerializeFactory* const> factories,
                    krLevelSettings& settings);

// Starts the level of the mission at path on the game: restart as given,
// renamed and rebuilt.
void StartLevelFromEditor(krGameMission& game, const krString& path, bool restart);
