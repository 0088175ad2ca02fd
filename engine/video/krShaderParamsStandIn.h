#pragma once
// Stand-in for shader parameter blocks until the video subsystem builds them:
// named parameters, each with or without a value, and a parent block; nothing
// bound to a device.
// Delete with krShaderParamsStandIn.cpp when krShaderParams lands.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <map>

// A parameter's value as the device keeps it: two header words, then the floats.
struct krShaderValue
{
    uint32_t header[2] = {};
    float data[16] = {};
};

struct krShaderParam
{
    krString name;
    int32_t type = 0;
    bool hasValue = false;
    krShaderValue value;
};

class krShaderParams
{
public:
    virtual ~krShaderParams() = default;

    // The block asked for the parameters this one lacks; null for none.
    virtual void SetParent(krShaderParams* parent) { parent_ = parent; }
    krShaderParams* GetParent() const { return parent_; }

    // The named parameter, made when the block lacks it.
    krShaderParam* AddParam(const krString& name, int32_t type, bool flag1, bool flag2);
    // False, leaving value alone, when the parameter has none.
    bool GetValue(const krShaderParam* param, krShaderValue* value) const;

    // What a renderer would store: the parameter gets the one float as its value.
    void SetFloatStandIn(const krString& name, float value);

private:
    std::map<krString, krShaderParam, krStringLess> params_;
    krShaderParams* parent_ = nullptr;
};
