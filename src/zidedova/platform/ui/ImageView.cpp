/*
 * Holds an image view's current image. For requests by address it asks the shared image loader and
 * tags each request with a rising id, so only the latest answer updates the view.
 */
#include "zidedova/platform/ui/ImageView.h"

#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageLoader.h"

namespace zidedova::ui {

ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<Image> image) : ImageView(Rect{}) {
    if (image) setFrame(Rect(Point{}, image->size()));
    image_ = std::move(image);
}

void ImageView::setImage(const std::string& url, std::shared_ptr<Image> placeholder,
                         std::function<void(std::shared_ptr<Image>)> completion) {
    // Raising the id first means an earlier request whose callback arrives later sees a different
    // id and is ignored.
    uint64_t id = ++requestId_;
    image_ = std::move(placeholder);
    if (!ImageLoader::isLoadableURL(url)) {
        imageURL_.reset();
        indicatorAnimating_ = false;
        return;
    }
    imageURL_ = url;
    indicatorAnimating_ = indicator_ != Indicator::none;
    std::weak_ptr<View> weak = weak_from_this();
    ImageLoader::shared().load(url, [weak, id, completion = std::move(completion)](std::shared_ptr<Image> image) {
        auto self = std::static_pointer_cast<ImageView>(weak.lock());
        if (!self || self->requestId_ != id) return;
        self->indicatorAnimating_ = false;
        // A failed load keeps the placeholder, but the completion still runs with null.
        if (image) self->image_ = image;
        if (completion) completion(image);
    });
}

}  // namespace zidedova::ui
