/*
 * Encodes and decodes the car's wire records as fixed-size little-endian byte arrays. Each encoder
 * zero-fills an array and writes fields through WireWriter at a running offset. Each decoder first
 * requires the payload to be exactly the record's wire size, then reads the same fields in the
 * same order through WireReader. WireReader remembers whether any float was not finite, so one
 * check can refuse the whole record. Field order and skipped bytes follow the record structs'
 * offsets, so an encoder and its decoder must change together.
 */
#include "game/car/state/net/krCarWireRecords.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// Little-endian fields at a running offset.
class WireWriter
{
public:
    explicit WireWriter(std::span<uint8_t> bytes) : bytes_(bytes) {}

    // Every wider field goes through this, so the offset always equals the number of bytes written
    // so far.
    void Byte(uint8_t value) { bytes_[at_++] = value; }
    void Int(int32_t value)
    {
        const uint32_t bits = uint32_t(value);
        // Least significant byte first: 0x01020304 is written as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            Byte(uint8_t(bits >> shift));
    }
    // The bit pattern is written unchanged, so NaN and infinities travel as they are; only the
    // decoders refuse them.
    void Float(float value) { Int(std::bit_cast<int32_t>(value)); }
    void Vector(const krVertex& v)
    {
        // Four floats in x, y, z, w order make 16 bytes per vector; the reader uses the same
        // order.
        for (float f : {v.x, v.y, v.z, v.w})
            Float(f);
    }
    void Quaternion(const krQuaternion& q)
    {
        for (float f : {q.x, q.y, q.z, q.w})
            Float(f);
    }
    void Skip(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Byte(0);
    }

private:
    std::span<uint8_t> bytes_;
    size_t at_ = 0;
};

// The reader notes any number that is not finite.
class WireReader
{
public:
    explicit WireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t Byte() { return bytes_[at_++]; }
    int32_t Int()
    {
        uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8)
            bits |= uint32_t(Byte()) << shift;
        return int32_t(bits);
    }
    float Float()
    {
        const float value = std::bit_cast<float>(Int());
        // Once any float fails, the flag stays false for every later read by this reader.
        finite_ = finite_ && std::isfinite(value);
        return value;
    }
    krVertex Vector()
    {
        krVertex v;
        for (float* f : {&v.x, &v.y, &v.z, &v.w})
            *f = Float();
        return v;
    }
    krQuaternion Quaternion()
    {
        krQuaternion q;
        for (float* f : {&q.x, &q.y, &q.z, &q.w})
            *f = Float();
        return q;
    }
    // The skipped bytes are never looked at, whatever they hold.
    void Skip(size_t count) { at_ += count; }
    bool AllFinite() const { return finite_; }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool finite_ = true;
};
} // namespace

// Bytes written: 12 for the three floats, 3 analog, 4 flags, 1 skipped, 4 for the gear, 4 flags
// and 3 fire, making 31. The 32nd byte stays zero from the zeroed array. Analog starts at 12, Gear
// at 20, Reserved at 24 and Fire at 28, as the struct's asserts require.
std::array<uint8_t, kCarControlsWireSize> EncodeCarControls(const krCarControls& record)
{
    std::array<uint8_t, kCarControlsWireSize> bytes{};
    WireWriter out(bytes);
    out.Float(record.Throttle);
    out.Float(record.Brake);
    out.Float(record.Steering);
    for (uint8_t flag : record.AnalogControl)
        out.Byte(flag);
    for (uint8_t flag : {record.Handbrake, record.Boost, record.RamLeft, record.RamRight})
        out.Byte(flag);
    // This byte stands for padding0 at offset 19, so that Gear lands on offset 20.
    out.Skip(1);
    out.Int(record.Gear);
    for (uint8_t flag : {record.Reserved, record.Respawn, record.Horn, record.KillMove})
        out.Byte(flag);
    for (uint8_t flag : record.Fire)
        out.Byte(flag);
    return bytes;
}

std::optional<krCarControls> DecodeCarControls(std::span<const uint8_t> payload)
{
    if (payload.size() != kCarControlsWireSize) return std::nullopt;
    WireReader in(payload);
    krCarControls record;
    // The finiteness flag sees the raw value before the clamp, so an infinite throttle is refused
    // rather than clamped to 1. A finite 1.5 becomes 1.
    record.Throttle = std::clamp(in.Float(), 0.0f, 1.0f);
    record.Brake = std::clamp(in.Float(), 0.0f, 1.0f);
    record.Steering = std::clamp(in.Float(), -1.0f, 1.0f);
    // Checked here because these three are the record's only floats.
    if (!in.AllFinite()) return std::nullopt;
    for (uint8_t& flag : record.AnalogControl)
        flag = in.Byte();
    for (uint8_t* flag : {&record.Handbrake, &record.Boost, &record.RamLeft, &record.RamRight})
        *flag = in.Byte();
    in.Skip(1);
    // Out-of-range gears are pulled in: 9 decodes as 6 and -5 as -1. Flag bytes are taken at any
    // value.
    record.Gear = std::clamp(in.Int(), -1, 6);
    for (uint8_t* flag : {&record.Reserved, &record.Respawn, &record.Horn, &record.KillMove})
        *flag = in.Byte();
    for (uint8_t& flag : record.Fire)
        flag = in.Byte();
    return record;
}

// Position occupies bytes 0–15, Orientation 16–31, LinearVelocity 32–47, AngularVelocity 48–63,
// Health 64, BoostAmount 68 and Respawned 72. The last 3 of the 76 bytes stay zero.
std::array<uint8_t, kCarStateWireSize> EncodeCarState(const krCarState& record)
{
    std::array<uint8_t, kCarStateWireSize> bytes{};
    WireWriter out(bytes);
    out.Vector(record.Position);
    out.Quaternion(record.Orientation);
    out.Vector(record.LinearVelocity);
    out.Vector(record.AngularVelocity);
    out.Float(record.Health);
    out.Float(record.BoostAmount);
    out.Byte(record.Respawned);
    return bytes;
}

std::optional<krCarState> DecodeCarState(std::span<const uint8_t> payload)
{
    if (payload.size() != kCarStateWireSize) return std::nullopt;
    WireReader in(payload);
    krCarState record;
    record.Position = in.Vector();
    record.Orientation = in.Quaternion();
    record.LinearVelocity = in.Vector();
    record.AngularVelocity = in.Vector();
    record.Health = in.Float();
    record.BoostAmount = in.Float();
    record.Respawned = in.Byte();
    // This one check covers all 18 floats read above. Health and BoostAmount are not
    // range-checked.
    if (!in.AllFinite()) return std::nullopt;
    return record;
}

std::array<uint8_t, kCarDestroyWireSize> EncodeCarDestroy(const krCarDestroyRecord& record)
{
    return {record.Destroyed, record.Wreck, record.Dead};
}

std::optional<krCarDestroyRecord> DecodeCarDestroy(std::span<const uint8_t> payload)
{
    if (payload.size() != kCarDestroyWireSize) return std::nullopt;
    // The three bytes are taken as they are, with no range check.
    return krCarDestroyRecord{payload[0], payload[1], payload[2]};
}

std::array<uint8_t, kRespawnCarWireSize> EncodeRespawnCar(float amount)
{
    std::array<uint8_t, kRespawnCarWireSize> bytes{};
    WireWriter(bytes).Float(amount);
    return bytes;
}

std::optional<float> DecodeRespawnCar(std::span<const uint8_t> payload)
{
    if (payload.size() != kRespawnCarWireSize) return std::nullopt;
    WireReader in(payload);
    const float amount = in.Float();
    // Negative amounts are refused: -0.5 gives nullopt, while 0 and any positive finite amount
    // pass.
    if (!in.AllFinite() || !(amount >= 0.0f)) return std::nullopt;
    return amount;
}
