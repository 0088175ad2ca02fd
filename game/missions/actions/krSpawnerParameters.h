#pragma once
// The spawning parameters both spawner nodes keep and the editor's "Spawn
// Traffic" dialog edits, with the entity references saved ahead of them.
// Nothing at run time reads them; the record carries them so that an editor
// round trip keeps what the mission holds.
#include <cstdint>
#include <vector>

struct krSpawnerParameters
{
    // Read and written, read by nothing else.
    std::vector<int32_t> references;
    float spawnIn = 1500.0f;
    float spawnOut = 1000.0f;
    float removeDistance = 2000.0f;
    int32_t count = 64;
    int32_t type = 0;
    uint8_t fullStart = 1;
    uint8_t instantEmpty = 1;

    // The references, then the seven parameters in record order.
    template <class Fields> void ListFields(Fields& fields)
    {
        fields.References(references);
        fields.Float(spawnIn);
        fields.Float(spawnOut);
        fields.Float(removeDistance);
        fields.Int32(count);
        fields.Int32(type);
        fields.Int8(fullStart);
        fields.Int8(instantEmpty);
    }
};
