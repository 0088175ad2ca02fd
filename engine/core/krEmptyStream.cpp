/*
 * Gives the empty streams their names; only the read stream's size is set, to -1.
 */
#include "engine/core/krEmptyStream.h"

krEmptyReadStream::krEmptyReadStream(const krString& name)
{
    SetName(name);
    SetSize(-1);
}

krEmptyWriteStream::krEmptyWriteStream(const krString& name)
{
    SetName(name);
}
