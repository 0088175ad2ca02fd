/*
 * Default MLP behaviour: every virtual slot is empty, new MLPs are named "Unknown MLP", and flags
 * are set or cleared as bits of one byte.
 */
#include "engine/runtime/krMLP.h"

krMLP::krMLP() : name_(u"Unknown MLP") {}

krMLP::~krMLP()
{
    name_ = krString(kDestroyedName);
}

void krMLP::Input(float) {}
void krMLP::Update(float) {}
void krMLP::Render() {}
void krMLP::Enter() {}
void krMLP::Leave() {}
void krMLP::OnRemoved() {}

void krMLP::SetFlag(krMLPFlag flag, bool on)
{
    if (on)
        flags_ = uint8_t(flags_ | uint8_t(flag));
    else
        flags_ = uint8_t(flags_ & ~uint8_t(flag));
}
