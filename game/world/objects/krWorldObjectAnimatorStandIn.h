#pragma once
// Stand-in for the animator of a level object until world objects are built:
// an entity holding its object and the command texts it accepted. Its parser
// takes any non-empty text. Delete when krWorldObjectAnimator lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"

#include <vector>

class krWorldObjectBase;

class krWorldObjectAnimator : public krMessageReceiver
{
    KR_CLASS(krWorldObjectAnimator, krMessageReceiver)
public:
    explicit krWorldObjectAnimator(krWorldObjectBase* object) : object(object) {}

    // False when the text is no command; the command list stays as it was.
    bool AddCommand(const krString& text)
    {
        if (text.Length() == 0) return false;
        commands.push_back(text);
        return true;
    }

    krWorldObjectBase* object;
    std::vector<krString> commands;
};
