#include "zidedova/platform/ui/ImageLoader.h"

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/net/HTTPTypes.h"
#include "zidedova/platform/net/Session.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/web/WebRequestSettings.h"

namespace zidedova::ui {

namespace {

// The default fetcher: a GET whose 2xx body is the image, sent with the
// host's connection settings (its CA file, reply limit and timeout), as the
// API's requests and the web view's pages are.
void fetchImageOverSession(const std::string& url, std::function<void(std::optional<std::string>)> done) {
    fetchWithWebSettings(
        url, [done = std::move(done)](std::optional<std::string> body, std::string) { done(std::move(body)); });
}

}  // namespace

ImageLoader& ImageLoader::shared() {
    static ImageLoader* loader = [] {
        SharedStateRegistry::add("ImageLoader", [] { loader->clearCache(); });
        return new ImageLoader();
    }();
    return *loader;
}

bool ImageLoader::isLoadableURL(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string prefix(scheme);
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

std::shared_ptr<Image> ImageLoader::cachedImage(const std::string& url) const {
    auto it = cache_.find(url);
    return it == cache_.end() ? nullptr : it->second;
}

void ImageLoader::load(const std::string& url, std::function<void(std::shared_ptr<Image>)> completion) {
    if (auto cached = cachedImage(url)) {
        runOnMainQueue([completion = std::move(completion), cached] {
            if (completion) completion(cached);
        });
        return;
    }
    if (!isLoadableURL(url)) {
        runOnMainQueue([completion = std::move(completion)] {
            if (completion) completion(nullptr);
        });
        return;
    }
    ++fetchCount_;
    auto fetch = fetcher_ ? fetcher_ : Fetcher(fetchImageOverSession);
    fetch(url, [this, url, completion = std::move(completion)](std::optional<std::string> bytes) {
        // Fetchers may answer from another thread; the cache is touched on the main queue only.
        runOnMainQueue([this, url, completion, bytes = std::move(bytes)]() mutable {
            std::shared_ptr<Image> image;
            if (bytes) image = Image::withData(std::move(*bytes));
            if (image) cache_[url] = image;
            if (completion) completion(image);
        });
    });
}

}  // namespace zidedova::ui
