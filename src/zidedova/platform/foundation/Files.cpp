/*
 * Linux helpers built on raw descriptors and the loader's object list. readFileBytes returns
 * content only after read reports end of file, so a failed or cut-short read gives nothing.
 * fileHoldingThisCode walks the loaded objects with dl_iterate_phdr, finds the one whose loadable
 * segment holds the address of this very function, and turns its name into an absolute path.
 */
#include "zidedova/platform/foundation/Files.h"

#include <link.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace zidedova::foundation {

std::optional<std::string> readFileBytes(const std::string& path) {
    // O_NONBLOCK: opening a FIFO placed where a file should be must not wait
    // for a writer; regular files ignore the flag.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat info {};
    // fstat runs on the open descriptor, not the path, so the check covers the file that is
    // actually read. Directories, FIFOs and devices give nothing.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string content;
        // The size is only a hint; the loop reads to end of file, so a file that changes size
        // meanwhile is still read whole.
        content.reserve(size_t(info.st_size));
        char buffer[16384];
        while (true) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // Any other error leaves bytes empty and drops what was read.
            if (n < 0) break;
            if (n == 0) {
                bytes = std::move(content);
                break;
            }
            content.append(buffer, size_t(n));
        }
    }
    ::close(fd);
    return bytes;
}

std::string fileHoldingThisCode() {
    namespace fs = std::filesystem;
    struct Search {
        uintptr_t address;
        std::optional<std::string> name;
    } search{reinterpret_cast<uintptr_t>(&fileHoldingThisCode), std::nullopt};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* search = static_cast<Search*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD) continue;
                uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                // Start is checked first, so the subtraction cannot wrap; p_memsz spans the whole
                // segment in memory.
                if (search->address < start || search->address - start >= segment.p_memsz) continue;
                search->name = info->dlpi_name ? info->dlpi_name : "";
                // A nonzero return stops the iteration at the first match.
                return 1;
            }
            return 0;
        },
        &search);
    if (!search.name) return {};
    std::error_code error;
    // The main program has no name in the list; the kernel knows its file.
    fs::path file = search.name->empty() ? fs::read_symlink("/proc/self/exe", error) : fs::path(*search.name);
    if (error || file.empty()) return {};
    // A relative name is made absolute against the working directory, then symbolic links are
    // resolved; an error gives the empty string.
    auto resolved = fs::weakly_canonical(fs::absolute(file, error), error);
    return error ? std::string() : resolved.string();
}

}  // namespace zidedova::foundation
