#pragma once
// Where the component's own texts and images come from: the localisation
// table "Target" and the images of the framework's bundle.

#include <memory>
#include <string>

namespace zidedova::ui {
class Image;
}

namespace zidedova {

class Localized {
public:
    // The text for `key` in the device's language; a key missing from the
    // table shows as the key itself.
    static std::string string(const std::string& key);
};

class ImageClass {
public:
    // The framework's image of that name, or nothing.
    static std::shared_ptr<ui::Image> image(const std::string& named);
};

}  // namespace zidedova
