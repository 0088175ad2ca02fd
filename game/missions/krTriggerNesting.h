#pragma once
// How deep firings and target questions nest across the mission graph. A graph
// that loops without a delay node would recurse until the stack runs out, and
// one whose nodes link to a loop twice would branch without end: past the cap
// the whole chain stops, with one console line naming the node, until the
// outermost firing has returned. Main thread only.
#include <cstdint>

class krTriggerNesting
{
public:
    static constexpr int32_t kMaxDepth = 256;

    // Enters one level on behalf of the node, unless the cap is reached or a
    // chain that reached it is still unwinding.
    explicit krTriggerNesting(int32_t nodeId);
    ~krTriggerNesting();
    krTriggerNesting(const krTriggerNesting&) = delete;
    krTriggerNesting& operator=(const krTriggerNesting&) = delete;

    // False: the caller sends nothing.
    bool Entered() const { return entered_; }
    static int32_t Depth();

private:
    bool entered_ = false;
};
