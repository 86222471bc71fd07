/*
 * Builds images by name, from bytes, or empty; an optional process-wide resolver can refuse names.
 */
#include "zidedova/platform/ui/Image.h"

namespace zidedova::ui {

namespace {
Image::NameResolver& resolver() {
    static Image::NameResolver r;
    return r;
}
}  // namespace

std::shared_ptr<Image> Image::named(const std::string& name) {
    if (name.empty()) return nullptr;
    // With a resolver installed, a name it rejects gives null; without one, any non-empty name
    // gives an image.
    if (resolver() && !resolver()(name)) return nullptr;
    auto image = std::make_shared<Image>();
    image->name_ = name;
    return image;
}

std::shared_ptr<Image> Image::withData(std::string bytes) {
    if (bytes.empty()) return nullptr;
    auto image = std::make_shared<Image>();
    image->data_ = std::move(bytes);
    return image;
}

std::shared_ptr<Image> Image::empty() { return std::make_shared<Image>(); }

void Image::setNameResolver(NameResolver r) { resolver() = std::move(r); }

}  // namespace zidedova::ui
