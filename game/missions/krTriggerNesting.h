#pragma once
// How deep firings and target questions nest across the mission graph. A graph
// that loops without a delay node would recurse until the stack runs out, and
// one whose nodes link to a loop twice would branch without end: past the cap
// the whole chain stops, with one console line naming the node, until the
// outermost firing has returned. Main thread only.
#include <cstdint>

class krScene;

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

// One level of nesting entered for a node while it sends into its scene, with
// the scene held in iteration: receivers that delete entities (the sender
// among them) only detach them until the outermost send has returned.
class krTriggerFiringScope
{
public:
    krTriggerFiringScope(krScene* scene, int32_t nodeId);
    ~krTriggerFiringScope();
    krTriggerFiringScope(const krTriggerFiringScope&) = delete;
    krTriggerFiringScope& operator=(const krTriggerFiringScope&) = delete;

    bool Entered() const { return nesting_.Entered(); }

private:
    krTriggerNesting nesting_;
    krScene* scene_;
};
