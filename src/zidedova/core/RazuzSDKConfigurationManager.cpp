/*
 * Keeps the process-wide configuration. shared() makes one instance, registered with
 * SharedStateRegistry so that a reset swaps in a default one. loadConfigurations stores the launch
 * address and reads the framework's property list, and the getters resolve the server address and
 * the text language from the launch values with fallbacks. The request timeout and the page
 * program are held by BaseApiManager and WebPageProcess, so their setters act for the whole
 * process, whichever instance calls them.
 */
#include "zidedova/core/RazuzSDKConfigurationManager.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/foundation/Locale.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/PropertyList.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/KeyboardManager.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/web/WebPageProcess.h"

namespace zidedova {

RazuzSDKConfigurationManager& RazuzSDKConfigurationManager::shared() {
    static RazuzSDKConfigurationManager instance;
    // The static initialiser runs only on the first call, so the reset is registered once; it
    // assigns a fresh default instance, which also puts statusCheckBound_ back to 30.
    static const bool registered =
        SharedStateRegistry::add("RazuzSDKConfigurationManager", [] { instance = RazuzSDKConfigurationManager(); });
    (void)registered;
    return instance;
}

namespace {

// Gives each value the type the header promises: 30 becomes int64_t, 30.5 becomes double, and
// arrays and dictionaries stay json.
std::any anyValue(const json::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) return value.get<double>();
    return value;
}

}  // namespace

void RazuzSDKConfigurationManager::loadConfigurations(std::optional<std::string> address) {
    // The address goes onto shared() while the dictionary below fills this instance; only when
    // called on shared() do both end up in one place.
    shared().serverAddress = std::move(address);
    ui::ProgressHUD::setDefaultMaskType(ui::ProgressHUD::MaskType::black);
    ui::KeyboardManager::shared().enable = true;
    auto path = foundation::Bundle::framework().pathForResource("Configuration", "plist");
    // With no such resource, the dictionary keeps whatever it already held.
    if (!path) return;
    // A list that cannot be read as a dictionary leaves the previous one in place.
    auto list = foundation::readPropertyList(*path);
    if (!list || !list->is_object()) return;
    // The dictionary is cleared only once a new one has been read, so keys missing from the new
    // list do not linger.
    configurationsDictionary.clear();
    for (auto it = list->begin(); it != list->end(); ++it) configurationsDictionary[it.key()] = anyValue(it.value());
}

void RazuzSDKConfigurationManager::setRequestTimeout(double seconds) { BaseApiManager::setRequestTimeout(seconds); }

double RazuzSDKConfigurationManager::requestTimeout() const { return BaseApiManager::requestTimeout(); }

void RazuzSDKConfigurationManager::setStatusCheckBound(double seconds) {
    // 0, negative and NaN gave each attempt no limit of its own, so each waited the whole request timeout.
    if (!std::isfinite(seconds) || seconds <= 0) {
        console::print("Status check bound " + foundation::doubleDescription(seconds) +
                       " s refused: not a positive number of seconds; keeping " +
                       foundation::doubleDescription(statusCheckBound_) + " s.");
        return;
    }
    statusCheckBound_ = seconds;
}

void RazuzSDKConfigurationManager::setPageProcessProgram(std::string path) {
    ui::WebPageProcess::setProgram(std::move(path));
}

std::string RazuzSDKConfigurationManager::pageProcessProgram() const { return ui::WebPageProcess::program(); }

// Reads shared(), not this, so even an independent instance answers from the shared address and
// dictionary.
std::string RazuzSDKConfigurationManager::getServerAddress() const {
    const auto& configuration = shared();
    return resolveServerAddress(configuration.serverAddress, configuration.configurationsDictionary);
}

std::string RazuzSDKConfigurationManager::resolveServerAddress(const std::optional<std::string>& launchAddress,
                                                               const std::map<std::string, std::any>& configurations) {
    std::string address;
    // A launch address wins even when it is empty: "" is kept, the property list is not consulted,
    // and no slash is added.
    if (launchAddress) {
        address = *launchAddress;
    } else if (auto it = configurations.find("serverAddress"); it != configurations.end()) {
        // A "serverAddress" entry that is not a text is ignored, leaving the result "".
        if (const auto* text = std::any_cast<std::string>(&it->second)) address = *text;
    }
    // Paths are appended directly; without the separator "https://host" would
    // become "https://hostzidedova-api/…".
    if (!address.empty() && address.back() != '/') address += '/';
    return address;
}

std::string RazuzSDKConfigurationManager::getAppLanguage() const {
    const auto& configuration = shared();
    // Like getServerAddress, this reads shared(); with no launch language it gives "EN".
    return configuration.appLanguage.value_or(std::string(AppLanguage::English));
}

std::string RazuzSDKConfigurationManager::textLanguage() const { return textLanguageOf(shared().appLanguage); }

std::string RazuzSDKConfigurationManager::textLanguageOf(const std::optional<std::string>& appLanguage) {
    // An empty launch language counts as none, so the device's locale is used.
    std::string language = appLanguage && !appLanguage->empty() ? *appLanguage : foundation::Locale::current();
    // The text is cut at the first '-', '_' or '@' and lowercased: "AR-EG" gives "ar" and
    // "en_US@x" gives "en"; a language with none of these characters is kept whole, because substr
    // runs to the end when find_first_of finds nothing.
    return foundation::asciiLowercased(language.substr(0, language.find_first_of("-_@")));
}

}  // namespace zidedova
