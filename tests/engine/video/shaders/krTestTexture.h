#pragma once
// Counted textures for the parameter-block tests: each knows how many
// references it holds and how many new instances were made from it.
#include "engine/video/krTexture.h"

#include <memory>
#include <vector>

class TestTexture : public krTexture
{
public:
    explicit TestTexture(krString name = krString(), bool animated = false)
        : name_(std::move(name)), animated_(animated)
    {
    }

    int32_t GetKind() const override { return animated_ ? kAnimatedKind : 0; }
    void Release(int32_t count) override { references -= count; }
    void GetName(krString& name) const override { name = name_; }
    // An animated texture answers with a new instance of its animation.
    krTexture* AddRef() override
    {
        if (!animated_)
        {
            ++references;
            return this;
        }
        instances.push_back(std::make_unique<TestTexture>(name_, true));
        return instances.back().get();
    }

    int32_t references = 1;
    std::vector<std::unique_ptr<TestTexture>> instances;

private:
    krString name_;
    bool animated_;
};
