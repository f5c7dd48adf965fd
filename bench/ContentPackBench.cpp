// Loading a content pack of the default pack's size (8 characters of 40 moves with 2 hits each,
// 4 stages), generated once into a temporary directory: as the writer writes it (fields at their
// default left out) and with every field written (the largest files the format allows). The
// baseline reads the same files' bytes; the goal for a load is under 200 ms.

#include "definitions/ContentPack.h"
#include "definitions/SampleContent.h"
#include "engine/content/PlayablePack.h"
#include "host/ResourceRegistry.h"
#include "support/DefaultPack.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Korvo3D;

constexpr SampleContentSize kDefaultPackSize{8, 40, 2, 4};

class GeneratedPacks {
public:
    GeneratedPacks() : root_(fs::temp_directory_path() / ("korvo_bench_" + std::to_string(::getpid()))) {
        const auto pack = SampleContent::Build(kDefaultPackSize);
        fs::remove_all(root_);
        pack->Write(Sparse());
        WriteEveryField(*pack, Dense());
    }
    ~GeneratedPacks() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path Sparse() const { return root_ / "sparse"; }
    fs::path Dense() const { return root_ / "dense"; }

private:
    static void WriteEveryField(const ContentPack& pack, const fs::path& directory) {
        const WriteOptions everyField{false, false, AssetReferences::ById};
        for (const auto& entry : pack.Entries()) {
            ContentReport report;
            const fs::path file = directory / entry.file;
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << pack.Serialize(entry, report, everyField);
        }
    }

    fs::path root_;
};

const GeneratedPacks& Packs() {
    static const GeneratedPacks packs;
    return packs;
}

void ReadEveryFile(benchmark::State& state, const fs::path& directory) {
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& entry : fs::recursive_directory_iterator(directory)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
        state.counters["bytes"] = static_cast<double>(bytes);
    }
}

void LoadPack(benchmark::State& state, const fs::path& directory) {
    for (auto _ : state) {
        auto loaded = ContentPack::Load(directory);
        if (!loaded.pack) {
            state.SkipWithError("the generated pack did not load");
            return;
        }
        benchmark::DoNotOptimize(loaded.pack.get());
    }
}

void BM_ReadFilesBaseline(benchmark::State& state) {
    ReadEveryFile(state, Packs().Sparse());
}
void BM_LoadDefaultSizedPack(benchmark::State& state) {
    LoadPack(state, Packs().Sparse());
}
void BM_ReadFilesBaselineEveryField(benchmark::State& state) {
    ReadEveryFile(state, Packs().Dense());
}
void BM_LoadDefaultSizedPackEveryField(benchmark::State& state) {
    LoadPack(state, Packs().Dense());
}

// The shipped pack (content/): its files' bytes, the assets alone, the assets with every bake
// read, checked and attached, and the whole load a program makes before it plays.
using testing::kDefaultPack;

void BM_ReadDefaultPackBaseline(benchmark::State& state) {
    ReadEveryFile(state, kDefaultPack);
}
void BM_LoadDefaultPack(benchmark::State& state) {
    LoadPack(state, kDefaultPack);
}
void BM_LoadDefaultPackWithBakes(benchmark::State& state) {
    for (auto _ : state) {
        auto loaded = testing::LoadPackWithBakes(kDefaultPack);
        if (!loaded.pack) {
            state.SkipWithError("the default pack did not load with its bakes");
            return;
        }
        benchmark::DoNotOptimize(loaded.pack.get());
    }
}

// Everything a program does before it plays: the bakes checked against their clips, the
// validator's checks, the resources registered and the identity hashed.
void BM_LoadDefaultPackToPlay(benchmark::State& state) {
    for (auto _ : state) {
        ResourceRegistry registry;
        const PlayablePack loaded = PlayablePack::Load(kDefaultPack, registry);
        if (!loaded.Ok()) {
            state.SkipWithError("the default pack is not playable");
            return;
        }
        benchmark::DoNotOptimize(loaded.pack.get());
    }
}

} // namespace

BENCHMARK(BM_ReadDefaultPackBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefaultPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefaultPackWithBakes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefaultPackToPlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFilesBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefaultSizedPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFilesBaselineEveryField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDefaultSizedPackEveryField)->Unit(benchmark::kMillisecond);
