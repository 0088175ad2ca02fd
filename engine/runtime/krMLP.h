#pragma once
// A main-loop process: a named piece of the program that receives the engine's
// per-frame input, update and drawing calls (the game layer, the loading screen,
// the in-game console, the engine itself). The engine keeps one current MLP and a
// stack of the MLPs that were current before it (krEngine), both by handle: an
// MLP's owner may delete it at any time, and the engine then finds it gone.
#include "engine/core/base/krString.h"
#include "engine/core/base/krWeakHandle.h"

#include <cstdint>

enum class krMLPFlag : uint8_t
{
    // While current, the engine's own input pass is not run for it (the game layer
    // runs it from its fixed steps).
    SkipEngineInput = 1 << 0,
    // On the stack it still gets Update every frame.
    UpdateWhileCovered = 1 << 1,
    // Never dropped from the stack by a covering MLP's drawing or update.
    Persistent = 1 << 2,
};

class krMLP : public krWeakTarget<krMLP>
{
public:
    static constexpr char16_t kDestroyedName[] = u"Destroyed MLP";

    krMLP();
    // Renames it kDestroyedName first.
    virtual ~krMLP();
    krMLP(const krMLP&) = delete;
    krMLP& operator=(const krMLP&) = delete;

    // Every slot does nothing here.
    virtual void Input(float dt);
    virtual void Update(float dt);
    virtual void Render();
    virtual void Enter();
    virtual void Leave();
    // Dropped from the stack because a covering MLP is current.
    virtual void OnRemoved();

    // Seconds this MLP has been current since it last became current.
    float GetTime() const { return time_; }
    void SetTime(float time) { time_ = time; }
    // 1.0 or more hides everything below it.
    float GetCover() const { return cover_; }
    void SetCover(float cover) { cover_ = cover; }
    bool Covers() const { return cover_ >= 1.0f; }
    const krString& GetName() const { return name_; }
    void SetName(const krString& name) { name_ = name; }

    bool HasFlag(krMLPFlag flag) const { return (flags_ & uint8_t(flag)) != 0; }
    void SetFlag(krMLPFlag flag, bool on);

private:
    float time_ = 0.0f;
    float cover_ = 0.0f;
    krString name_;
    uint8_t flags_ = 0;
};
