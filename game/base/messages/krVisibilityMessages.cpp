/*
 * Forwards a krVisTest's viewer and node queries to the scene's visibility object.
 */
#include "game/base/messages/krVisibilityMessages.h"

krVisNode* krVisTest::GetViewerVisNode() const
{
    return visibility->TopViewerNode();
}

bool krVisTest::IsVisNodeVisible(const krVisNode* viewer, const krVisNode* object) const
{
    return !viewer || visibility->ViewerSees(*viewer, passKey, object);
}
