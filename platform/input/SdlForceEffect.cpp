/*
 * Turns EffectParameters into one SDL spring and keeps that spring in step with a shared
 * SdlHaptic. Create makes the SDL effect, then Apply uploads the stored parameters again and sets
 * the device gain. SetParameters merges into the stored copy and then applies it unless NoDownload
 * is set. Each effect call first checks that the haptic is still open.
 */
#include "platform/input/SdlForceEffect.h"

#include <algorithm>

namespace input
{

namespace
{

// From the nominal range (-10000..10000) onto an SDL range of that maximum.
template <class T> T Nominal(int64_t value, int64_t sdlMax, int64_t low)
{
    // Clamps before scaling: with sdlMax 0x7FFF, 5000 gives 5000 * 32767 / 10000 = 16383, and
    // 12000 is held to 10000, giving 32767.
    const int64_t clamped = std::clamp<int64_t>(value, low, kEffectNominalMax);
    return T(clamped * sdlMax / kEffectNominalMax);
}

} // namespace

// Features are queried once here; a null handle gives 0, so Supports is false for every feature.
SdlHaptic::SdlHaptic(SDL_Haptic* haptic) : haptic_(haptic), features_(haptic ? SDL_HapticQuery(haptic) : 0) {}

void SdlHaptic::Close()
{
    if (haptic_) SDL_HapticClose(haptic_);
    // Clearing the handle keeps the destructor from closing it twice, and effects sharing this
    // object then see it as gone.
    haptic_ = nullptr;
    features_ = 0;
}

SDL_HapticCondition SdlSpringFrom(const EffectParameters& parameters, bool scaleByGain)
{
    SDL_HapticCondition spring{};
    spring.type = SDL_HAPTIC_SPRING;
    spring.direction.type = SDL_HAPTIC_CARTESIAN;
    spring.direction.dir[0] = 1; // the X axis
    // Microseconds become milliseconds, held to 0x7FFF: 2,000,000 gives 2000, while 50,000,000
    // gives 32767.
    spring.length = parameters.duration == kEffectInfinite
                        ? SDL_HAPTIC_INFINITY
                        : std::min<uint32_t>(parameters.duration / 1000, 0x7FFF);
    const int64_t gain =
        scaleByGain ? std::clamp<int64_t>(parameters.gain, 0, kEffectNominalMax) : int64_t(kEffectNominalMax);
    const uint32_t count = std::min<uint32_t>(parameters.conditionCount, 2);
    for (uint32_t i = 0; i < count; ++i)
    {
        const EffectCondition& c = parameters.conditions[i];
        spring.right_sat[i] = Nominal<Uint16>(c.positiveSaturation, 0xFFFF, 0);
        spring.left_sat[i] = Nominal<Uint16>(c.negativeSaturation, 0xFFFF, 0);
        // Coefficient 8000 at gain 5000 becomes 4000, then 4000 * 32767 / 10000 = 13106; the
        // product is taken in 64 bits.
        spring.right_coeff[i] =
            Nominal<Sint16>(c.positiveCoefficient * gain / kEffectNominalMax, 0x7FFF, -kEffectNominalMax);
        spring.left_coeff[i] =
            Nominal<Sint16>(c.negativeCoefficient * gain / kEffectNominalMax, 0x7FFF, -kEffectNominalMax);
        spring.deadband[i] = Nominal<Uint16>(c.deadBand, 0xFFFF, 0);
        spring.center[i] = Nominal<Sint16>(c.offset, 0x7FFF, -kEffectNominalMax);
    }
    return spring;
}

std::unique_ptr<ForceEffect> SdlSpringEffect::Create(std::shared_ptr<SdlHaptic> haptic,
                                                     const EffectParameters& parameters)
{
    if (!haptic || !haptic->Get() || !haptic->Supports(SDL_HAPTIC_SPRING)) return nullptr;
    SDL_HapticEffect effect{};
    effect.condition = SdlSpringFrom(parameters, !haptic->Supports(SDL_HAPTIC_GAIN));
    const int id = SDL_HapticNewEffect(haptic->Get(), &effect);
    if (id < 0) return nullptr;
    std::unique_ptr<SdlSpringEffect> made(new SdlSpringEffect(std::move(haptic), id, parameters));
    // Apply repeats the upload and, where the device has gain, sets it. Its result is ignored, so
    // the effect is returned even if that fails.
    made->Apply();
    return made;
}

SdlSpringEffect::SdlSpringEffect(std::shared_ptr<SdlHaptic> haptic, int effect,
                                 const EffectParameters& parameters)
    : haptic_(std::move(haptic)), effect_(effect), parameters_(parameters)
{
}

SdlSpringEffect::~SdlSpringEffect()
{
    // The SDL effect is destroyed only while the haptic is open.
    if (haptic_->Get()) SDL_HapticDestroyEffect(haptic_->Get(), effect_);
}

Result SdlSpringEffect::Start(uint32_t iterations)
{
    // A closed haptic reads as lost input, not as a failure.
    if (!haptic_->Get()) return Result::InputLost;
    const Uint32 runs = iterations == kEffectInfinite ? SDL_HAPTIC_INFINITY : iterations;
    return SDL_HapticRunEffect(haptic_->Get(), effect_, runs) == 0 ? Result::Ok : Result::Failed;
}

bool SdlSpringEffect::GetParameters(EffectParameters& parameters) const
{
    parameters = parameters_;
    return true;
}

bool SdlSpringEffect::SetParameters(const EffectParameters& parameters, uint32_t changes)
{
    MergeEffectParameters(parameters_, parameters, changes);
    // Kept values reach the device with the next call that applies.
    if (changes & EffectChange::NoDownload) return true;
    return Apply();
}

bool SdlSpringEffect::Apply()
{
    SDL_Haptic* haptic = haptic_->Get();
    if (!haptic) return false;
    const bool deviceGain = haptic_->Supports(SDL_HAPTIC_GAIN);
    SDL_HapticEffect effect{};
    effect.condition = SdlSpringFrom(parameters_, !deviceGain);
    bool ok = SDL_HapticUpdateEffect(haptic, effect_, &effect) == 0;
    // SDL's gain runs 0 to 100, so 10000 gives 100 and 5050 gives 50. SetGain is evaluated before
    // ok, so it runs even when the update failed.
    if (deviceGain)
        ok = SDL_HapticSetGain(
                 haptic, int(std::clamp<uint32_t>(parameters_.gain, 0, kEffectNominalMax) / 100)) == 0 &&
             ok;
    return ok;
}

} // namespace input
