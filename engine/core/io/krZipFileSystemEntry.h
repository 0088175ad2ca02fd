#pragma once
// The plain bytes of one zip entry. The library hands out the entry's raw bytes;
// this reader decrypts them (krZipCipher), inflates deflated entries and checks
// the CRC at the end. Every reader has an archive handle of its own, so open
// entries never disturb each other.
#include "engine/core/base/krString.h"
#include "engine/core/io/krZipCipher.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where an entry's record lies in the archive's central directory.
struct krZipEntryPosition
{
    uint64_t directoryOffset = 0;
    uint64_t fileNumber = 0;
};

class krZipEntryReader
{
public:
    // Opens the entry of the archive at archivePath (an absolute disk path) and
    // checks the password. Null, after a console line naming label, when the
    // entry cannot be read.
    static std::unique_ptr<krZipEntryReader> Open(const std::string& archivePath, krZipEntryPosition position,
                                                  const std::string& password, const krString& label);
    ~krZipEntryReader();
    krZipEntryReader(const krZipEntryReader&) = delete;
    krZipEntryReader& operator=(const krZipEntryReader&) = delete;

    int32_t GetSize() const { return size_; }
    int32_t Tell() const { return position_; }
    // Up to count plain bytes; -1 once the entry has failed a check (damaged data,
    // a CRC that does not match, a wrong password that passed the header check).
    int32_t Read(uint8_t* buffer, int32_t count);
    // Reads and drops count bytes through a fixed buffer.
    bool Skip(int32_t count);
    // Back to the first byte.
    bool Restart();
    // Decodes the whole entry once and starts again, so that a wrong password or
    // damaged data shows before any byte is handed out.
    bool Verify();

private:
    krZipEntryReader(void* archive, const std::string& password, const krString& label);
    // Finds the entry and checks what its record says against what can be read.
    bool Select(krZipEntryPosition position);
    bool Start();
    bool ReadStored(uint8_t* buffer, int32_t count);
    bool ReadDeflated(uint8_t* buffer, int32_t count);
    // Raw bytes of the entry, decrypted; 0 at the end, -1 on an error.
    int32_t ReadRaw(uint8_t* buffer, int32_t count);
    // The CRC of everything read, once the end is reached.
    bool CheckEnd();
    const char* DataError() const;
    // Prints the reason once and marks the entry failed; returns false.
    bool Fail(const char* reason);

    struct Inflater;

    void* archive_;
    krString label_;
    std::string password_;
    std::optional<krZipCipher> cipher_;
    std::unique_ptr<Inflater> inflater_;
    std::vector<uint8_t> input_;
    bool encrypted_ = false;
    uint8_t checkByte_ = 0;
    uint32_t expectedCrc_ = 0;
    uint32_t crc_ = 0;
    int32_t size_ = 0;
    int32_t position_ = 0;
    bool failed_ = false;
};
