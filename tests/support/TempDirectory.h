#pragma once

// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes; for tests that write content packs, preferences, replays and logs.

#include <filesystem>
#include <map>
#include <string>

namespace Korvo3D::test_support {

class TempDirectory {
public:
    // Throws when the directory cannot be made.
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes each file (path relative to `folder` under this directory) with its bytes.
    std::filesystem::path Write(const std::string& folder, const std::map<std::string, std::string>& files) const;

private:
    std::filesystem::path path_;
};

// Every regular file under a directory, by relative path, with its bytes.
std::map<std::string, std::string> ReadTree(const std::filesystem::path& root);

} // namespace Korvo3D::test_support
