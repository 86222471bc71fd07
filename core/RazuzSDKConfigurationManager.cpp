/*
 * Holds the SDK's process-wide configuration in one static instance: a loaded server address, a
 * fallback dictionary and an optional app language. The getters read through shared() rather than
 * this, so every instance gives the same answers.
 */
#include "core/RazuzSDKConfigurationManager.h"

#include "core/PaymentConstants.h"
#include "platform/ui/ProgressHUD.h"

namespace zidedova {

RazuzSDKConfigurationManager& RazuzSDKConfigurationManager::shared() {
    static RazuzSDKConfigurationManager instance;
    return instance;
}

void RazuzSDKConfigurationManager::loadConfigurations(std::optional<std::string> address) {
    shared().serverAddress = std::move(address);
    ui::ProgressHUD::setDefaultMaskType(ui::ProgressHUD::MaskType::black);
}

std::string RazuzSDKConfigurationManager::getServerAddress() const {
    const auto& configuration = shared();
    std::string address;
    // An address passed to loadConfigurations wins over the dictionary's "serverAddress"; a
    // dictionary entry that is not a std::string leaves the address empty, and an empty result
    // gets no slash.
    if (configuration.serverAddress) {
        address = *configuration.serverAddress;
    } else if (auto it = configuration.configurationsDictionary.find("serverAddress");
               it != configuration.configurationsDictionary.end()) {
        if (const auto* text = std::any_cast<std::string>(&it->second)) address = *text;
    }
    // Paths are appended directly; without the separator "https://host" would
    // become "https://hostzidedova-api/…".
    if (!address.empty() && address.back() != '/') address += '/';
    return address;
}

std::string RazuzSDKConfigurationManager::getAppLanguage() const {
    const auto& configuration = shared();
    return configuration.appLanguage.value_or(std::string(AppLanguage::English));
}

}  // namespace zidedova
