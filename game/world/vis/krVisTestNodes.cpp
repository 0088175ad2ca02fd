// The krVisTest record's node operations live with the racing scene they read.
#include "game/base/krVisibilityMessages.h"
#include "game/world/krRacingScene.h"

#include <algorithm>

krVisNode* krVisTest::GetViewerVisNode() const
{
    const std::vector<krVisNode*>& stack = visibility->viewerNodes;
    return stack.empty() ? nullptr : stack.back();
}

bool krVisTest::IsVisNodeVisible(const krVisNode* viewer, const krVisNode* object) const
{
    if (!viewer) return true;
    const std::vector<krVisNode*>& nodes = viewer->FindEntry(passKey).visibleNodes;
    return std::find(nodes.begin(), nodes.end(), object) != nodes.end();
}
