#pragma once
// The visibility compile: every vis node from the scene's compile cursor to
// the end, with a progress panel between nodes (when there is a video device)
// and "Maps\TempVis.KRV" saved at every 50th node, so a compile can go on from
// a saved file. testWorldObjects false leaves out the level objects' tests.
class krRacingScene;

void CompileVisData(krRacingScene& scene, bool testWorldObjects);
