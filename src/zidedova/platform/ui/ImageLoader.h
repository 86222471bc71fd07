#pragma once
// Loads images by address and keeps them in memory by address. The bytes
// come from a fetcher: the HTTP session by default, or one a host or test
// installs.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zidedova::ui {

class Image;

class ImageLoader {
public:
    // Delivers the body of a successful reply, or nothing.
    using Fetcher = std::function<void(const std::string& url, std::function<void(std::optional<std::string>)> done)>;

    static ImageLoader& shared();

    // Completion on the main queue with the image, or null when it could not be had.
    void load(const std::string& url, std::function<void(std::shared_ptr<Image>)> completion);
    std::shared_ptr<Image> cachedImage(const std::string& url) const;
    void clearCache() { cache_.clear(); }
    // An empty fetcher restores the default.
    void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
    int fetchCount() const { return fetchCount_; }

    static bool isLoadableURL(const std::string& url);

private:
    ImageLoader() = default;
    std::map<std::string, std::shared_ptr<Image>> cache_;
    Fetcher fetcher_;
    int fetchCount_ = 0;
};

}  // namespace zidedova::ui
