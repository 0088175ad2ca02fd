#include "tests/support/krStandInRecorders.h"

StandInCallCounter::StandInCallCounter(SetWatcher setWatcher) : setWatcher_(setWatcher)
{
    setWatcher_([this] { ++count; });
}

StandInCallCounter::~StandInCallCounter()
{
    setWatcher_(nullptr);
}
