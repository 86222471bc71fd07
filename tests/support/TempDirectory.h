#pragma once
// A fresh directory under /tmp, removed with everything in it at the end of the test.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zidedova::test {

class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zidedova-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view relative) const { return path_ + "/" + std::string(relative); }

    // Writes `bytes` to `relative`, creating folders on the way.
    void write(std::string_view relative, std::string_view bytes) const {
        std::filesystem::path target = file(relative);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

private:
    std::string path_;
};

}  // namespace zidedova::test
