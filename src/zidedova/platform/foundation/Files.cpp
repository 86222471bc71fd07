#include "zidedova/platform/foundation/Files.h"

#include <sys/stat.h>

#include <cerrno>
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
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string content;
        content.reserve(size_t(info.st_size));
        char buffer[16384];
        while (true) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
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

}  // namespace zidedova::foundation
