#pragma once
// Three message names of the spawning nodes that nothing sends or handles and
// that carry no record: players and computer drivers are put into cars by the
// driver creation nodes, which make the drivers themselves.
#include "engine/core/base/krClass.h"

KR_MESSAGE_CLASS(krCreatePlayer, void)
KR_MESSAGE_CLASS(krCreateCharacter, void)
KR_MESSAGE_CLASS(krCreateCharacterAI, void)
