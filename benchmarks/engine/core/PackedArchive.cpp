// Reads from a packed archive (.KRX) against the same reads from a plain file:
// random 4 KiB reads against pread, whole entries against read.
#include "benchmarks/engine/core/BenchFiles.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/core/io/krPackedFileSystem.h"
#include "tools/krx/KrxWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace
{

// 4 << 20 is 4,194,304 bytes (4 MiB), and 48 << 10 is 49,152 bytes (48 KiB).
constexpr size_t kLargeEntry = size_t(4) << 20;
constexpr size_t kSmallEntry = 48 << 10;
constexpr size_t kReadSize = 4096;

// An archive of a small and a large entry, and the large entry as a plain file.
struct Files
{
    // Random bytes go into the archive and into plain files, so both sides read identical data.
    // Any failure to pack or open aborts, since no benchmark can run without these files.
    Files()
    {
        large = bench::NoiseBytes(kLargeEntry, 1);
        small = bench::NoiseBytes(kSmallEntry, 2);
        std::string error;
        const auto packed = krx::Pack({{"Small.bin", small}, {"Large.bin", large}}, error);
        if (!packed) std::abort();
        folder.Write("Test.KRX", *packed);
        folder.Write("Large.bin", large);
        folder.Write("Small.bin", small);
        archive = std::make_unique<krFastTableFS>(krString::FromUtf8((folder.Path() / "Test.KRX").c_str()));
        if (!archive->IsOpen()) std::abort();
    }

    // The caller receives a raw descriptor and must close it.
    int OpenPlain(const char* name) const { return open((folder.Path() / name).c_str(), O_RDONLY); }

    bench::TempFolder folder;
    std::vector<uint8_t> large, small;
    std::unique_ptr<krFastTableFS> archive;
};

// A function-local static builds the files on first use and shares them among all benchmarks. The
// temporary folder is removed when the static is destroyed at exit.
Files& TheFiles()
{
    static Files files;
    return files;
}

// Offsets anywhere in the large entry where a whole read fits.
std::vector<int32_t> RandomOffsets()
{
    // The fixed seed gives both readers the same 4096 offsets. Each offset is below 4,194,304 -
    // 4096, so a whole 4 KiB read always fits inside the entry.
    std::mt19937 random(7);
    std::vector<int32_t> offsets(4096);
    for (int32_t& offset : offsets)
        offset = int32_t(random() % (kLargeEntry - kReadSize));
    return offsets;
}

void ArchiveRandomReads(benchmark::State& state)
{
    const auto stream = TheFiles().archive->OpenRead(krString(u"Large.bin"));
    const std::vector<int32_t> offsets = RandomOffsets();
    std::vector<uint8_t> buffer(kReadSize);
    size_t next = 0;
    for (auto _ : state)
    {
        // next++ % 4096 cycles through the offsets without ever running past the end of the table.
        stream->Seek(offsets[next++ % offsets.size()], krStream::FromStart);
        benchmark::DoNotOptimize(stream->Read(buffer.data(), int32_t(kReadSize)));
    }
}

void PlainRandomReads(benchmark::State& state)
{
    const int file = TheFiles().OpenPlain("Large.bin");
    const std::vector<int32_t> offsets = RandomOffsets();
    std::vector<uint8_t> buffer(kReadSize);
    size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pread(file, buffer.data(), kReadSize, offsets[next++ % offsets.size()]));
    close(file);
}

void ArchiveWholeEntry(benchmark::State& state, const char16_t* name, size_t size)
{
    std::vector<uint8_t> buffer(size);
    for (auto _ : state)
    {
        // The entry is opened again on every iteration, so open time is included. The plain file
        // is opened once and only rewound.
        const auto stream = TheFiles().archive->OpenRead(krString(name));
        benchmark::DoNotOptimize(stream->Read(buffer.data(), int32_t(size)));
    }
    // The byte count lets the report show throughput as well as time.
    state.SetBytesProcessed(int64_t(state.iterations() * size));
}

void PlainWholeFile(benchmark::State& state, const char* name, size_t size)
{
    const int file = TheFiles().OpenPlain(name);
    std::vector<uint8_t> buffer(size);
    for (auto _ : state)
    {
        lseek(file, 0, SEEK_SET);
        // read may return fewer bytes than asked for, so the loop continues until the whole size
        // is in. It stops on 0 (end of file) or -1 (error).
        for (size_t done = 0; done < size;)
        {
            const ssize_t got = read(file, buffer.data() + done, size - done);
            if (got <= 0) break;
            done += size_t(got);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * size));
    close(file);
}

BENCHMARK(ArchiveRandomReads)->Name("random 4 KiB reads in a 4 MiB entry/ours");
BENCHMARK(PlainRandomReads)->Name("random 4 KiB reads in a 4 MiB entry/baseline");
BENCHMARK_CAPTURE(ArchiveWholeEntry, large, u"Large.bin", kLargeEntry)
    ->Name("whole 4 MiB entry/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainWholeFile, large, "Large.bin", kLargeEntry)
    ->Name("whole 4 MiB entry/baseline")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ArchiveWholeEntry, small, u"Small.bin", kSmallEntry)
    ->Name("whole 48 KiB entry/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainWholeFile, small, "Small.bin", kSmallEntry)
    ->Name("whole 48 KiB entry/baseline")
    ->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
