// Writes the seed corpora of the fuzz targets from the source tree, one folder per target:
//   korvo_fuzz_seeds OUTPUT SOURCE
// content_file and animation_file get files of the default pack (content/), content_pack gets
// the default pack and the test suite's small pack joined into one input each, and preferences
// gets databases as the game writes them. The replay target's seeds are recorded matches,
// written by scripts/fuzz.sh with `korvo --headless --record`.

#include "FuzzSupport.h"

#include "host/sqlite/SqlitePreferences.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Korvo3D;
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pack's asset files, relative and sorted, as the loader lists them.
std::vector<std::string> AssetFiles(const fs::path& pack) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(pack); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        const bool animation = it.depth() == 0 && (name == "animation" || name == "skeletons" || name == "bakes");
        if (name.starts_with('.') || animation) {
            it.disable_recursion_pending();
        } else if (it->path().extension() == ".json" && it->is_regular_file()) {
            files.push_back(it->path().lexically_relative(pack).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void Copy(const fs::path& from, const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy_file(from, folder / from.filename(), fs::copy_options::overwrite_existing);
}

void ContentSeeds(const fs::path& content, const fs::path& packs, const fs::path& output) {
    for (const std::string& file : AssetFiles(content)) {
        fs::create_directories(output / "content_file");
        std::string name = file;
        std::replace(name.begin(), name.end(), '/', '-');
        std::ofstream(output / "content_file" / name) << ReadAll(content / file);
    }
    for (const auto& [name, pack] : {std::pair{"default", content}, std::pair{"small", packs / "small"}}) {
        std::vector<Fuzz::PackFile> files;
        for (const std::string& file : AssetFiles(pack)) {
            files.push_back({file, ReadAll(pack / file)});
        }
        fs::create_directories(output / "content_pack");
        std::ofstream(output / "content_pack" / (std::string(name) + ".pack")) << Fuzz::JoinPack(files);
    }
    const fs::path animation = output / "animation_file";
    Copy(content / "skeletons" / "boxer.json", animation);
    for (const auto& clip : fs::directory_iterator(content / "animation" / "basic")) {
        Copy(clip.path(), animation);
    }
    for (const char* bake : {"block_high_hit.json", "block_low_hit.json"}) {
        Copy(content / "bakes" / "boxer" / "basic" / bake, animation / "bakes");
    }
}

// A database the game wrote, moved to the seed folder under the name.
void SaveDatabase(const fs::path& written, const fs::path& output, const std::string& name) {
    fs::create_directories(output / "preferences");
    fs::rename(written / SqlitePreferences::FileName, output / "preferences" / name);
    fs::remove_all(written);
}

void PreferencesSeeds(const fs::path& output) {
    const fs::path scratch = output / "scratch";
    {
        // The start-up settings, unlocked characters and progress, as the hub and the shell store them.
        auto opened = SqlitePreferences::Open(scratch);
        Preferences& preferences = *opened.preferences;
        preferences.SetInt("MusicEnabled", 1);
        preferences.SetFloat("MusicVolume", 0.8f);
        preferences.SetInt("SoundsEnabled", 0);
        preferences.SetFloat("SoundsVolume", 1.0f);
        preferences.SetInt("DifficultyLevel", 2);
        preferences.SetString("UCSM", "Ada Reyes\nBruno Kane");
        preferences.SetString("UCVM", "Mika Sato");
        preferences.SetInt("Coins", 250);
    }
    SaveDatabase(scratch, output, "settings.db");
    SqlitePreferences::Open(scratch);
    SaveDatabase(scratch, output, "empty.db");
    {
        // Many keys, so that the table spans several pages.
        auto opened = SqlitePreferences::Open(scratch);
        for (int n = 0; n < 200; ++n) {
            opened.preferences->SetString("key" + std::to_string(n), std::string(40, static_cast<char>('a' + n % 26)));
        }
    }
    SaveDatabase(scratch, output, "pages.db");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvo_fuzz_seeds OUTPUT SOURCE\n");
        return 2;
    }
    Fuzz::SilenceLog();
    const fs::path output = argv[1];
    const fs::path source = argv[2];
    ContentSeeds(source / "content", source / "tests" / "definitions" / "packs", output);
    PreferencesSeeds(output);
    return 0;
}
