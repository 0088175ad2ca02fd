// The particle node: each Call spawns a particle that walks through the Events
// targets, each at its delay after the spawn, and dies TTL ticks after it. While
// a particle's event is delivered the data pins out describe that particle.
// Particles lie side by side and a dead one's place takes the last; each keeps
// its one pending event, which moves with it.
#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/vscript/framework/krScriptPendingEvent.h"
#include "engine/vscript/nodes/krScriptNodeTypes.h"
#include "engine/vscript/nodes/krScriptParticles.h"

#include <cstddef>
#include <vector>

namespace
{

struct krScriptParticleState;

struct krScriptParticle
{
    krScriptParticleState* owner = nullptr;
    krScriptPendingEvent event;
    krVertex position;
    uint32_t spawnTick = 0;
    int32_t ttl = 0;
    // The Events target its pending step delivers.
    size_t nextTarget = 0;
};

void ParticleStep(void* object, krScheduler& scheduler);
void ParticleDie(void* object, krScheduler& scheduler);

struct krScriptParticleState
{
    // Puts the particle's pending event back onto it after it moved.
    void Repoint(krScheduler& scheduler, size_t index)
    {
        krScriptParticle& particle = particles[index];
        if (!particle.event.pending) return;
        if (krScheduledEvent* event = scheduler.FindPending(particle.event.handle)) event->object = &particle;
    }
    void Shutdown(krScheduler& scheduler)
    {
        for (krScriptParticle& particle : particles)
            particle.event.Cancel(scheduler);
        shutDown = true;
    }
    size_t IndexOf(const krScriptParticle& particle) const { return size_t(&particle - particles.data()); }

    std::vector<krScriptParticle> particles;
    int32_t ttl = 0;
    krScriptCallList events;
    krScheduledEvent pinOut = UnconnectedCallPin();
    // The particle being delivered, by index: a Call from inside the delivery may
    // move the particles.
    ptrdiff_t current = -1;
    bool shutDown = false;
    // Told once while it stays at the bound of live particles.
    bool full = false;
};

// The next target of the particle at index, or its death after the last.
void QueueNext(krScriptParticleState& node, size_t index, krScheduler& scheduler, int32_t sinceSpawn)
{
    krScriptParticle& particle = node.particles[index];
    const krScriptCallList& targets = node.events;
    if (particle.nextTarget < targets.Count())
    {
        const uint32_t delay = uint32_t(targets[particle.nextTarget].delay) - uint32_t(sinceSpawn);
        particle.event.Queue(scheduler, &particle, &ParticleStep, delay);
    }
    else
    {
        particle.event.Queue(scheduler, &particle, &ParticleDie,
                             uint32_t(particle.ttl) - uint32_t(sinceSpawn));
    }
}

// The live particle an event of the node reaches: one left on a place its
// particle moved from would reach a copy in the list's spare room.
size_t LiveIndexOf(const krScriptParticleState& node, const krScriptParticle& particle)
{
    const size_t index = node.IndexOf(particle);
    KR_ASSERT(index < node.particles.size());
    return index;
}

void ParticleStep(void* object, krScheduler& scheduler)
{
    const krScriptRun run(scheduler, krScriptRun::Entry::Scheduler);
    auto* particle = static_cast<krScriptParticle*>(object);
    krScriptParticleState& node = *particle->owner;
    particle->event.Ran();
    const size_t index = LiveIndexOf(node, *particle);
    const size_t delivered = particle->nextTarget;
    const krScriptCallTarget target = node.events[delivered];
    node.current = ptrdiff_t(index);
    krScriptRun::Call(target.object, target.handler, scheduler);
    node.current = -1;
    // Its script may have been shut down meanwhile: nothing more is queued then.
    if (node.shutDown) return;
    node.particles[index].nextTarget = delivered + 1;
    QueueNext(node, index, scheduler, target.delay);
}

void ParticleDie(void* object, krScheduler& scheduler)
{
    auto* particle = static_cast<krScriptParticle*>(object);
    krScriptParticleState& node = *particle->owner;
    particle->event.Ran();
    const size_t index = LiveIndexOf(node, *particle);
    const bool last = index + 1 == node.particles.size();
    if (!last) node.particles[index] = node.particles.back();
    node.particles.pop_back();
    if (!last) node.Repoint(scheduler, index);
}

void ParticleCall(void* state, krScheduler& scheduler)
{
    auto* node = static_cast<krScriptParticleState*>(state);
    if (node->shutDown) return;
    if (node->particles.size() >= krScriptLimits::kMaxParticles)
    {
        if (!node->full)
            krConsoleHub::Printf("^1A particle node holds %d particles and spawns no more",
                                 int32_t(node->particles.size()));
        node->full = true;
        return;
    }
    node->full = false;
    const krScriptParticle* before = node->particles.data();
    krScriptParticle& particle = node->particles.emplace_back();
    particle.owner = node;
    particle.spawnTick = scheduler.CurrentTick();
    particle.ttl = node->ttl;
    if (node->particles.data() != before)
        for (size_t i = 0; i + 1 < node->particles.size(); ++i)
            node->Repoint(scheduler, i);
    // The first step is queued even without delay, so that PinOut and all it
    // calls run before the first delivery.
    QueueNext(*node, node->particles.size() - 1, scheduler, 0);
    FireLastCallPin(node->pinOut, scheduler);
}

const krScriptParticle* CurrentParticle(void* state)
{
    const auto* node = static_cast<const krScriptParticleState*>(state);
    return node->current < 0 ? nullptr : &node->particles[size_t(node->current)];
}

// Outside a delivery the pins write nothing.
void ParticleGetPosition(void* state, krScheduler&, void* value)
{
    if (const krScriptParticle* particle = CurrentParticle(state))
        WriteScriptValue(value, particle->position);
}

void ParticleGetMatrix33(void* state, krScheduler&, void* value)
{
    if (CurrentParticle(state)) WriteScriptValue(value, krMatrix33::Identity);
}

void ParticleGetMatrix34(void* state, krScheduler&, void* value)
{
    if (const krScriptParticle* particle = CurrentParticle(state))
        WriteScriptValue(value, krMatrix34::FromRotation(krMatrix33::Identity, particle->position));
}

} // namespace

size_t CountScriptParticles(const void* node)
{
    return node ? static_cast<const krScriptParticleState*>(node)->particles.size() : 0;
}

const krScriptNodeType& ScriptParticleType()
{
    using State = krScriptParticleState;
    static const krScriptCallPinIn callIns[] = {{"Call", &ParticleCall}};
    static const krScriptCallPinOut callOuts[] = {ScriptTimedCallOutList("Events", offsetof(State, events)),
                                                  ScriptCallOut("PinOut", offsetof(State, pinOut))};
    static const krScriptDataPinOut dataOuts[] = {
        {"GetMatrix34", &ParticleGetMatrix34, krScriptValueType::Matrix34},
        {"GetMatrix33", &ParticleGetMatrix33, krScriptValueType::Matrix33},
        {"GetPosition", &ParticleGetPosition, krScriptValueType::Vertex}};
    static const krScriptValueField values[] = {
        ScriptValue("TTL", krScriptValueType::Dword, offsetof(State, ttl))};
    static const krScriptNodeType type =
        MakeScriptNodeType<State>("krScriptParticle", callIns, callOuts, {}, dataOuts, values);
    return type;
}
