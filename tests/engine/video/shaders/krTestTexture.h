#pragma once
// Textures for the parameter-block tests: a test keeps a TestTexture and hands
// out objects on it (Handle); the texture counts the objects alive and the
// new instances that animated objects made when cloned.
#include "engine/video/krTexture.h"

#include <memory>
#include <vector>

class TestTexture;

class TestTextureHandle : public krTexture
{
public:
    explicit TestTextureHandle(TestTexture& texture);
    ~TestTextureHandle() override;

    int32_t GetType() const override;
    int32_t GetFormat() const override { return 0; }
    krString GetName() const override;
    // An animated texture answers with an object on a new instance.
    krTexture* Clone() override;

    TestTexture& texture;
};

class TestTexture
{
public:
    explicit TestTexture(krString name = krString(), bool animated = false)
        : name(std::move(name)), animated(animated)
    {
    }

    // A new object on the texture; the caller owns it.
    krTexture* Handle() { return new TestTextureHandle(*this); }

    int32_t references = 0; // objects alive
    std::vector<std::unique_ptr<TestTexture>> instances;
    krString name;
    bool animated;
};

// The texture an object of the tests stands for; null for others.
inline const TestTexture* TestTextureOf(const krTexture* object)
{
    const auto* handle = dynamic_cast<const TestTextureHandle*>(object);
    return handle ? &handle->texture : nullptr;
}

inline TestTextureHandle::TestTextureHandle(TestTexture& texture) : texture(texture)
{
    ++texture.references;
}

inline TestTextureHandle::~TestTextureHandle()
{
    --texture.references;
}

inline int32_t TestTextureHandle::GetType() const
{
    return texture.animated ? kAnimatedKind : 0;
}

inline krString TestTextureHandle::GetName() const
{
    return texture.name;
}

inline krTexture* TestTextureHandle::Clone()
{
    if (!texture.animated) return texture.Handle();
    texture.instances.push_back(std::make_unique<TestTexture>(texture.name, true));
    return texture.instances.back()->Handle();
}
