#pragma once
// The mission reader: rebuilds in a scene the graph a serialisation dump holds.
// Each object gets a new entity id from the scene in the order of its first
// reference (so peers that read the same file give it the same id), reads its
// record when it receives the message krSerializeLoad, whose payload is the
// reader, and receives krSceneAdd once the objects it references have.
//
// Dumps are outside input. Every primitive is checked against the bytes left;
// a count that the rest of the file cannot hold, a string that runs past its
// end, a truncated record, objects nested past the cap or a class without a
// factory end the read with one console line (file and offset, or the unknown
// class), and the objects this read made leave the scene again. Main thread
// only; one reader per dump.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class krFieldReader;
class krReadStream;
class krRunningGame;
class krScene;
class krSerializeFactory;

// How deep new objects may nest inside records, in the reader and the writer.
inline constexpr int32_t kMissionNestingCap = 2000;

class krSerializeLoad
{
public:
    using Payload = krSerializeLoad;
    KR_CLASS_IDENTITY(krSerializeLoad)

    krSerializeLoad();
    ~krSerializeLoad();
    krSerializeLoad(const krSerializeLoad&) = delete;
    krSerializeLoad& operator=(const krSerializeLoad&) = delete;

    // The first factory for a class id counts; the reader does not own it.
    void AddFactory(const krSerializeFactory& factory);
    // The factories that count, one per class id, by class id.
    std::vector<const krSerializeFactory*> GetFactories() const;

    // Reads the file into scene and sets roots to the entity ids of its roots
    // (with flag 0, the pre-read's, of its first root only).
    // A missing file, one below 10 bytes or one without the magic is ignored
    // without a word and leaves roots as they were; a damaged one leaves roots
    // empty and nothing in the scene.
    void ReadDump(const krString& name, std::vector<int32_t>& roots, uint8_t flag);
    void ReadDump(krReadStream& stream, std::vector<int32_t>& roots, uint8_t flag);

    // One object reference: the entity id it names, 0 for null, also stored in
    // id. A class without a factory ends the read; id then stays as it was.
    int32_t ReadReference(int32_t& id);
    // A checked count, then one reference per entry: the list holds exactly
    // those entries (0 for a null or unreadable one).
    void ReadReferenceList(std::vector<int32_t>& ids);
    // Sign-extended.
    int32_t ReadInt8();
    int32_t ReadInt32();
    float ReadFloat();
    // False (and out untouched) when the bytes are not there.
    bool ReadBytes(void* out, int32_t count);
    // int32 length, then one byte per character, sign-extended to 16 bits.
    void ReadString(krString& text);
    // A count of entries that take at least bytesPerEntry each in the file:
    // a negative one, or one the rest of the file cannot hold, is damage and
    // gives 0. Every counted list of every record is read through it.
    int32_t ReadCount(int32_t bytesPerEntry = 4);

    // The read has ended on damage; every later primitive gives 0.
    bool Failed() const { return failed_; }
    // Marks the record being read as damaged at its current position, for a
    // value that was read whole but cannot be.
    void Damage();
    // The dump's stream while a read runs (null otherwise), for records that
    // embed another format's reader; they call Damage when it fails.
    krReadStream* GetStream() const { return failed_ ? nullptr : stream_; }

    // Object index -> entity id, for the dump being read.
    std::map<int32_t, int32_t> objects;
    // 0 for the mission pre-read, which reads the start node alone.
    uint8_t loadFlag = 0;
    // Where objects go; not owned.
    krScene* scene = nullptr;
    int32_t dataVersion = 0;
    // Handed to every node that reads itself; not owned.
    krRunningGame* context = nullptr;

private:
    void ReadContents(std::vector<int32_t>& roots);
    void Fail(int32_t offset);
    void RemoveCreated();

    std::map<uint32_t, const krSerializeFactory*> factories_;
    krReadStream* stream_ = nullptr;
    std::unique_ptr<krFieldReader> fields_;
    // Ids of the objects this read made, in order.
    std::vector<int32_t> created_;
    int32_t nesting_ = 0;
    bool failed_ = false;
};
