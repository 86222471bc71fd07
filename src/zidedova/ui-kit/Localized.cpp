#include "zidedova/ui-kit/Localized.h"

#include <algorithm>

#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/Locale.h"
#include "zidedova/platform/ui/Image.h"

namespace zidedova {

std::string Localized::string(const std::string& key) {
    std::string language = foundation::Locale::current();
    language = language.substr(0, language.find('@'));
    std::replace(language.begin(), language.end(), '_', '-');
    return foundation::Bundle::framework().localizedString(key, key, "Target", language);
}

std::shared_ptr<ui::Image> ImageClass::image(const std::string& named) { return ui::Image::named(named); }

}  // namespace zidedova
