#pragma once
// Effects started by effects (thrown effects, destroy effects, the effects of
// what an effect threw) keep their lineage: how deep in the chain they are and
// the family of every effect one effect started, however indirectly. A file
// that starts itself thus ends: a chain stops at kMaxChainDepth and a family at
// kMaxLive live effects, each refusal said once per family.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <memory>

struct krEffectFamily
{
    // The file of the effect that started the family.
    krString rootName;
    // The effects of the family that live (its root is not one of them).
    int32_t live = 0;
    bool refusalSaid = false;
};

// A value: copies count nothing; krEffectMembership counts a live effect.
class krEffectLineage
{
public:
    static constexpr int32_t kMaxChainDepth = 8;
    static constexpr int32_t kMaxLive = 256;

    int32_t Depth() const { return depth_; }
    // False for the lineage of what no effect started and no effect made a parent.
    bool HasFamily() const { return family_ != nullptr; }
    int32_t LiveInFamily() const { return family_ ? family_->live : 0; }

    // As a parent: the family it hands down, made with that root name when
    // this lineage has none yet.
    krEffectLineage& AsParent(const krString& name);
    // The lineage of an effect this one starts, one deeper in the same
    // family; false when the chain or the family is full, with one console
    // line per family that begins with `refusal` ("Child effect not thrown").
    bool Child(const krString& refusal, krEffectLineage& child);

private:
    friend class krEffectMembership;
    std::shared_ptr<krEffectFamily> family_;
    int32_t depth_ = 0;
};

// An effect's lineage, counted in its family while the effect lives.
class krEffectMembership
{
public:
    krEffectMembership() = default;
    krEffectMembership(const krEffectMembership&) = delete;
    krEffectMembership& operator=(const krEffectMembership&) = delete;
    ~krEffectMembership() { Count(-1); }

    const krEffectLineage& Get() const { return lineage_; }
    krEffectLineage& Get() { return lineage_; }
    void Set(const krEffectLineage& lineage)
    {
        Count(-1);
        lineage_ = lineage;
        Count(+1);
    }

private:
    void Count(int32_t step)
    {
        if (lineage_.family_ && lineage_.depth_ > 0) lineage_.family_->live += step;
    }

    krEffectLineage lineage_;
};
