/*
 * Looks up the person's text by key in the language the SDK configuration names, and fills
 * templates: plain, counted with a plural form, or with a name. Each call reads the language
 * again, so a change of configuration shows on the next lookup.
 */
#include "zidedova/ui-kit/Localized.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/LocalizedText.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Image.h"

namespace zidedova {

std::string Localized::string(const std::string& key) {
    return foundation::localizedText(key, RazuzSDKConfigurationManager::shared().textLanguage());
}

// The template comes through `string(key)`, so it is already in the configured language.
std::string Localized::format(const std::string& key, const std::vector<std::string>& args) {
    return foundation::formatTemplate(string(key), args);
}

// The count is the first argument; for example, `counted(k, "2", {"x"})` fills the template with
// "2", then "x".
std::string Localized::counted(const std::string& key, const std::string& count, const std::vector<std::string>& more) {
    std::vector<std::string> args{count};
    args.insert(args.end(), more.begin(), more.end());
    // The form follows the number as the person reads it ("1.5" is not "1").
    const auto entry = foundation::localizedPluralText(key, foundation::strictDouble(count),
                                                       RazuzSDKConfigurationManager::shared().textLanguage());
    return foundation::formatTemplate(entry, args);
}

// A key whose text holds a placeholder takes the name there; otherwise the name is joined to the
// text with no space, before it when `nameFirst` is set and after it when not.
std::string Localized::withName(const std::string& key, const std::string& name, bool nameFirst) {
    if (auto filled = filledIfTemplate(key, {name})) {
        // Without a name the words stand alone, with no blank where it would go.
        return name.empty() ? std::string(foundation::trimmingWhitespaceAndNewlines(*filled)) : *filled;
    }
    auto text = string(key);
    return nameFirst ? name + text : text + name;
}

// Text counts as a template only when it contains "%@" or "$@"; otherwise it returns nothing, and
// the caller decides what to do.
std::optional<std::string> Localized::filledIfTemplate(const std::string& key, const std::vector<std::string>& args) {
    auto text = string(key);
    if (text.find("%@") == std::string::npos && text.find("$@") == std::string::npos) return std::nullopt;
    return foundation::formatTemplate(text, args);
}

// The direction follows the configured text language.
bool Localized::isRightToLeft() {
    return foundation::isRightToLeftLanguage(RazuzSDKConfigurationManager::shared().textLanguage());
}

std::shared_ptr<ui::Image> ImageClass::image(const std::string& named) { return ui::Image::named(named); }

}  // namespace zidedova
