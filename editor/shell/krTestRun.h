#pragma once
// The editor's test runs: the mission (or the selected nodes alone) saved to a
// temporary mission file, then started in the running game while the editor
// stays open. Without a game nothing is written or started.
#include <string>
#include <vector>

class CRelationalEditorDoc;
class krEditNode;
class krGameMission;

// The temporary mission's path for a document saved at that path: its folder
// (up to and including the last backslash) with "\Temp.krScript"; the folder's
// separator doubled, as the file systems accept. Without a folder, "Temp.krScript"
// in the writable folder: never the root of a drive.
std::string TestRunPath(const std::string& documentPath);

// The whole mission and its byte-reversed copy, then the level starts from it.
void TestRunMission(krGameMission* game, CRelationalEditorDoc& document);
// Only what the selected nodes reach, in selection order as the roots; no copy.
void TestRunSelection(krGameMission* game, CRelationalEditorDoc& document,
                      const std::vector<krEditNode*>& selected);
