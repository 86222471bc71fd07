// The settings store's file: whatever the file holds, loading it and reading
// any key neither crashes nor loses the ability to write.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "fuzz/FuzzInput.h"
#include "zidedova/platform/foundation/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string directory =
        (std::filesystem::temp_directory_path() / ("zidedova-fuzz-defaults-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(directory);
    zidedova::fuzz::Input input(data, size);
    auto key = input.text();
    {
        std::ofstream file(directory + "/UserDefaults.json", std::ios::binary | std::ios::trunc);
        auto rest = input.rest();
        file.write(rest.data(), static_cast<std::streamsize>(rest.size()));
    }
    zidedova::foundation::UserDefaults defaults(directory);
    (void)defaults.hasKey(key);
    (void)defaults.doubleValue(key);
    (void)defaults.integer(key);
    (void)defaults.boolean(key);
    (void)defaults.string(key);
    defaults.set(key, int64_t{1});
    if (defaults.integer(key) != 1) __builtin_trap();
    return 0;
}
