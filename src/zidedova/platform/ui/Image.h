#pragma once
// An image: a name from a bundle, or bytes that arrived from somewhere.
// Headless, so it keeps what it was made from and a size.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/Geometry.h"

namespace zidedova::ui {

class Image {
public:
    // The image of that name in the framework's resources. A resolver that a
    // host (or the bundle layer) installs decides whether the name exists;
    // without one every name gives an image.
    static std::shared_ptr<Image> named(const std::string& name);
    // An image made from encoded bytes; empty bytes give nothing.
    static std::shared_ptr<Image> withData(std::string bytes);
    // The empty image (no name, no bytes).
    static std::shared_ptr<Image> empty();

    using NameResolver = std::function<bool(const std::string& name)>;
    static void setNameResolver(NameResolver resolver);

    const std::optional<std::string>& name() const { return name_; }
    const std::string& data() const { return data_; }
    Size size() const { return size_; }
    void setSize(Size size) { size_ = size; }
    bool isEmpty() const { return !name_ && data_.empty(); }

private:
    std::optional<std::string> name_;
    std::string data_;
    Size size_;
};

}  // namespace zidedova::ui
