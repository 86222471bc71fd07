#include "zidedova/platform/ui/ImageLoader.h"

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/net/HTTPTypes.h"
#include "zidedova/platform/net/Session.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/WebRequestSettings.h"

namespace zidedova::ui {

namespace {

// The default fetcher: a GET whose 2xx body is the image, sent with the
// host's connection settings (its CA file, reply limit and timeout), as the
// API's requests and the web view's pages are.
void fetchImageOverSession(const std::string& url, std::function<void(std::optional<std::string>)> done) {
    net::Request request;
    request.url = url;
    request.timeoutInterval = 60;
    applyWebRequestSettings(request);
    net::Session::shared()
        .start(std::move(request),
               [done = std::move(done)](net::Response reply) {
                   int status = reply.response ? reply.response->statusCode : 0;
                   if (reply.error || status < 200 || status >= 300 || !reply.data) {
                       done(std::nullopt);
                   } else {
                       done(std::move(reply.data));
                   }
               })
        .detach();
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
