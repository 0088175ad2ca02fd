#pragma once
// The running game as one game context answers it, one interface at a time;
// a derived class names the context (null: the answers of no game).
#include "game/root/context/krContextMissionAnswers.h"
#include "game/root/context/krContextPlayerAnswers.h"
#include "game/root/context/krContextSessionAnswers.h"
#include "game/root/context/krContextWorldAnswers.h"

class krContextGame
    : public krContextMissionAnswers<
          krContextSessionAnswers<krContextWorldAnswers<krContextPlayerAnswers<krContextAnswersBase>>>>
{
};
