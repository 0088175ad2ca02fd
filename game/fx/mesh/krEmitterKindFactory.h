#pragma once
// What an effect file's emitter element names ("SparkEmitter", ...): a factory
// of the emitter kind in its default state, which the entity emitter then reads
// its definition into. Start-up registers one factory per kind name.
#include <memory>

class krEntityEmitterKind;

class krEmitterKindFactory
{
public:
    virtual ~krEmitterKindFactory() = default;
    virtual std::unique_ptr<krEntityEmitterKind> Create() = 0;
};
