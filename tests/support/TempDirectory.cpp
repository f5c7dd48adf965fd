/*
 * Gives a test a directory of its own on disk, fills it from a map of relative paths to bytes, and
 * reads a tree back into a map of the same shape. What was written can so be compared directly
 * with what is found.
 */
#include "support/TempDirectory.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Korvo3D::test_support {

TempDirectory::TempDirectory() {
    // mkdtemp picks a name no other test, thread or test program holds.
    std::string pattern = (std::filesystem::temp_directory_path() / "korvo-test-XXXXXX").string();
    // The call replaces the X's in place, so path_ is taken from pattern afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory under " +
                                 std::filesystem::temp_directory_path().string());
    }
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDirectory::Write(const std::string& folder,
                                           const std::map<std::string, std::string>& files) const {
    const auto root = path_ / folder;
    for (const auto& [relative, text] : files) {
        const auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // With an empty map the loop creates nothing, and the returned folder must still exist.
    std::filesystem::create_directories(root);
    return root;
}

std::map<std::string, std::string> ReadTree(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().lexically_relative(root).generic_string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

} // namespace Korvo3D::test_support
