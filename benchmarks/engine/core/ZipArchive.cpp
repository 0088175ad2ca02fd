// Reading every entry of a zip archive of about 100 MiB, encrypted as "Data.bin"
// is and plain, against "unzip -p" of the same archive. The archives are packed
// by the zip program the way tools/datapack packs "Data.bin", with a password of
// the benchmark's own.
#include "benchmarks/engine/core/BenchFiles.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/io/krZipFileSystem.h"

#include <memory>

namespace
{

// The same password is used three ways: zip -P encrypts with it when packing, krZipFS gets it when
// reading, and unzip -P gets it for the baseline. It goes into the shell command lines without
// quotes.
constexpr const char* kPassword = "Bench0Password16";

// Names and sizes of the packed files.
struct Content
{
    // Entry names are kept in the order Add saw them, with backslashes instead of slashes, as
    // krZipFS is asked for them.
    std::vector<std::string> names;
    // This is the sum of all packed sizes. ReadEveryEntry checks its own total against it, and
    // both benchmarks report throughput from it.
    int64_t bytes = 0;
};

struct Archives
{
    Archives()
    {
        const bench::TempFolder& root = folder;
        // Each of 16 rounds adds 2.5 MiB + 3 MiB + 4 MiB = 9.5 MiB, so the 48 files hold 16 ×
        // 9,961,472 = 159,383,552 bytes.
        for (uint32_t i = 0; i < 16; ++i)
        {
            Add(root, "Sounds/Sound" + std::to_string(i) + ".ogg", bench::NoiseBytes(size_t(2560) << 10, i));
            Add(root, "Models/Model" + std::to_string(i) + ".KRM", bench::MeshBytes(size_t(3) << 20, i));
            Add(root, "Scripts/Script" + std::to_string(i) + ".lua", bench::TextBytes(size_t(4) << 20, i));
        }
        const std::string content = (folder.Path() / "content").string();
        encrypted = (folder.Path() / "Encrypted.bin").string();
        plain = (folder.Path() / "Plain.bin").string();
        // packed is true only when both zip runs exit with 0. The && skips the plain run if the
        // encrypted one fails. -D leaves out directory entries, so each archive holds just the 48
        // files listed in content.names.
        packed = Run("cd '" + content + "' && zip -q -r -D -X -P " + kPassword + " '" + encrypted + "' .") &&
                 Run("cd '" + content + "' && zip -q -r -D -X '" + plain + "' .");
    }

    // Writes the file under "content/" and records its engine name, e.g. "Sounds/Sound0.ogg"
    // becomes "Sounds\Sound0.ogg".
    void Add(const bench::TempFolder& root, const std::string& name, const std::vector<uint8_t>& bytes)
    {
        root.Write(std::filesystem::path("content") / name, bytes);
        std::string engineName = name;
        std::replace(engineName.begin(), engineName.end(), '/', '\\');
        content.names.push_back(engineName);
        content.bytes += int64_t(bytes.size());
    }

    // std::system returns the shell's status; only an exit code of 0 counts as success.
    static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

    // The temporary folder is declared first, so it exists before the constructor body writes into
    // it and is destroyed after the other members.
    bench::TempFolder folder;
    bool packed = false;
    Content content;
    std::string encrypted, plain;
};

Archives& TheArchives()
{
    // The archives are built once, on the first call, and shared by all four benchmarks, so
    // packing happens before any timed loop.
    static Archives archives;
    return archives;
}

void ReadEveryEntry(benchmark::State& state, bool encrypted)
{
    Archives& archives = TheArchives();
    if (!archives.packed) return state.SkipWithError("zip did not pack the archives");
    const krString path = krString::FromUtf8((encrypted ? archives.encrypted : archives.plain).c_str());
    // One archive handle serves every iteration; only opening and reading the entries is timed.
    krZipFS zip({path}, kPassword);
    std::vector<uint8_t> buffer(size_t(64) << 10);
    for (auto _ : state)
    {
        int64_t total = 0;
        for (const std::string& name : archives.content.names)
        {
            const auto stream = zip.OpenRead(krString::FromUtf8(name.c_str()));
            if (!stream) return state.SkipWithError("an entry does not open");
            // Reads in 64 KiB pieces until Read returns zero or less, counting the bytes of every
            // entry.
            for (int32_t got; (got = stream->Read(buffer.data(), int32_t(buffer.size()))) > 0;)
                total += got;
        }
        // A short total means some entry ended early, and the run stops with an error rather than
        // reporting a false speed.
        if (total != archives.content.bytes) return state.SkipWithError("the entries did not read whole");
    }
    // With three iterations this reports 3 × 159,383,552 bytes.
    state.SetBytesProcessed(state.iterations() * archives.content.bytes);
}

void UnzipEveryEntry(benchmark::State& state, bool encrypted)
{
    Archives& archives = TheArchives();
    // Each iteration starts one unzip process that writes every entry to /dev/null, so process
    // start-up is part of the baseline's time.
    const std::string command =
        encrypted ? "unzip -qq -P " + std::string(kPassword) + " -p '" + archives.encrypted + "' > /dev/null"
                  : "unzip -qq -p '" + archives.plain + "' > /dev/null";
    if (!archives.packed) return state.SkipWithError("zip did not pack the archives");
    for (auto _ : state)
        if (!Archives::Run(command)) return state.SkipWithError("unzip failed");
    state.SetBytesProcessed(state.iterations() * archives.content.bytes);
}

// Real time is used because unzip's work happens in a child process, which this process's CPU time
// would not count.
BENCHMARK_CAPTURE(ReadEveryEntry, encrypted, true)
    ->Name("every entry of the encrypted archive/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(UnzipEveryEntry, encrypted, true)
    ->Name("every entry of the encrypted archive/baseline")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(ReadEveryEntry, plain, false)
    ->Name("every entry of the plain archive/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(UnzipEveryEntry, plain, false)
    ->Name("every entry of the plain archive/baseline")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

RUVEX_BENCHMARK_MAIN();
