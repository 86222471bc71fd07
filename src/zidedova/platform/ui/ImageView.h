#pragma once
// Shows an image: a named one, one made from bytes, or one requested by
// address through the image loader.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

class Image;

class ImageView : public View {
public:
    enum class Indicator { none, gray, white, large };

    explicit ImageView(Rect frame = {});
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }

    // Requests the image at `url`; the placeholder shows meanwhile. Text that
    // is not an http(s) address loads nothing. A later request replaces an
    // earlier one still in flight. The completion runs on the main queue.
    void setImage(const std::string& url, std::shared_ptr<Image> placeholder = nullptr,
                  std::function<void(std::shared_ptr<Image>)> completion = {});
    const std::optional<std::string>& imageURL() const { return imageURL_; }
    // The activity indicator shown while a requested image loads.
    Indicator imageIndicator() const { return indicator_; }
    void setImageIndicator(Indicator indicator) { indicator_ = indicator; }
    bool isIndicatorAnimating() const { return indicatorAnimating_; }

private:
    std::shared_ptr<Image> image_;
    std::optional<std::string> imageURL_;
    Indicator indicator_ = Indicator::none;
    bool indicatorAnimating_ = false;
    uint64_t requestId_ = 0;
};

}  // namespace zidedova::ui
