/*
 * Holds the hub's lines from construction until Release, up to kMostLines, and counts the rest.
 * Release leaves the hub before printing them again, so the reprinted lines are not held a second
 * time, then reports how many were dropped.
 */
#include "engine/app/console/krHeldConsoleLines.h"

krHeldConsoleLines::krHeldConsoleLines(krConsoleHub* hub) : hub_(hub)
{
    SetName(krString(u"krEngine start-up lines"));
    hub_->AddSink(this);
}

krHeldConsoleLines::~krHeldConsoleLines()
{
    if (holding_) hub_->RemoveSink(this);
}

void krHeldConsoleLines::Release()
{
    if (!holding_) return;
    holding_ = false;
    hub_->RemoveSink(this);
    hub_->RecomputeLevel();
    for (const krString& line : lines_)
        hub_->Print(0, line);
    if (dropped_ > 0) krConsoleHub::Printf(hub_, "(%d more lines of the start were not kept)", dropped_);
    lines_.clear();
}

void krHeldConsoleLines::Output(const krString& text)
{
    if (lines_.size() < kMostLines)
        lines_.push_back(text);
    else
        ++dropped_;
}
