#include "zidedova/entry/LaunchChecks.h"

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/platform/ui/ViewController.h"

namespace zidedova {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isUsableServerAddress(std::string_view address) {
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string_view rest;
    if (startsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (startsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    auto authority = rest.substr(0, rest.find_first_of("/?#"));
    // A user part ("http://trusted@elsewhere/") would send every request to another host than it reads.
    if (authority.find('@') != std::string_view::npos) return false;
    auto host = authority;
    if (!host.empty() && host.front() == '[') {
        auto close = host.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        return close + 1 == host.size() || host[close + 1] == ':';
    }
    host = host.substr(0, host.find(':'));
    return !host.empty();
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
