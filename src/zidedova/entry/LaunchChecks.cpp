#include "zidedova/entry/LaunchChecks.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/platform/net/HTTPTypes.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/ui/ViewController.h"

namespace zidedova {

bool isUsableServerAddress(std::string_view address) {
    // What the API client can send: well formed (no blank or control character), absolute, http(s), a host.
    auto parts = net::URLComponents::fromString(address);
    if (!parts || !parts->scheme || !parts->percentEncodedAuthority) return false;
    if (!net::equalsIgnoringCase(*parts->scheme, "http") && !net::equalsIgnoringCase(*parts->scheme, "https"))
        return false;
    // A user part ("http://trusted@elsewhere/") would send every request to another host than it reads.
    if (parts->percentEncodedAuthority->find('@') != std::string::npos) return false;
    auto host = parts->host();
    return host && !host->empty();
}

std::string serverAddressAfterLaunch(const std::optional<std::string>& baseURL) {
    if (baseURL) return *baseURL;
    const auto& entries = RazuzSDKConfigurationManager::shared().configurationsDictionary;
    if (auto it = entries.find("serverAddress"); it != entries.end())
        if (const auto* text = std::any_cast<std::string>(&it->second)) return *text;
    return "";
}

std::shared_ptr<RazuzError> unusableServerAddressError() {
    return std::make_shared<RazuzError>(rawValue(RazuzSDKStatusCode::paramterMissing),
                                        "The server address is not an absolute http or https address", std::nullopt);
}

std::shared_ptr<RazuzError> launchInputError(const std::shared_ptr<ui::ViewController>& on,
                                             const std::optional<std::string>& baseURL) {
    if (!on)
        return std::make_shared<RazuzError>(rawValue(RazuzSDKStatusCode::contollerNotFound),
                                            "No host screen to present from", std::nullopt);
    if (!isUsableServerAddress(serverAddressAfterLaunch(baseURL))) return unusableServerAddressError();
    return nullptr;
}

}  // namespace zidedova
