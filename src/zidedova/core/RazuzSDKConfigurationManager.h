#pragma once
// The settings the host gives at launch and the framework's "Configuration"
// property list: which server address requests go to, which language is in force.

#include <any>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace zidedova {

enum class GetAddressMode { oldWay, newWay };

class RazuzSDKConfigurationManager {
public:
    // An independent instance; the component itself uses shared().
    RazuzSDKConfigurationManager() = default;
    static RazuzSDKConfigurationManager& shared();

    // The "Configuration" property list's entries (texts, numbers, booleans as
    // std::string, int64_t, double, bool; anything else as json::Json).
    std::map<std::string, std::any> configurationsDictionary;
    std::optional<std::string> serverAddress;
    std::optional<std::string> appLanguage;
    std::optional<std::string> currency;
    bool enable3Ds = false;
    bool authCaptureModePayment = false;
    GetAddressMode getAddressMode = GetAddressMode::oldWay;

    // Connection settings of the host, read by every server call when it starts.
    // Bytes a server reply may hold; a larger one fails (a transport error,
    // kind IncorrectDataReturned) instead of growing without bound.
    size_t maximumReplySize = 8 * 1024 * 1024;
    // A PEM file of the certificate authorities to trust instead of the
    // system's, for a server whose certificate comes from the host's own CA.
    // Certificates are always verified, host names included.
    std::optional<std::string> certificateAuthorityFile;
    // Seconds each request may take, 300 unless set; one setting for the
    // whole process, whichever instance sets it. A value that is not a
    // positive number of seconds is refused (the previous one stays), a very
    // large one capped; either is said on the console.
    void setRequestTimeout(double seconds);
    double requestTimeout() const;
    // Seconds the checkout may spend asking the platform whether an order it
    // charged was paid, all attempts together (each within the request
    // timeout); a checkout closed while its payment's outcome is unknown
    // keeps asking for as long before it tells the host. 30 unless set; a
    // value that is not a positive number of seconds is refused (the previous
    // one stays), said on the console.
    void setStatusCheckBound(double seconds);
    double statusCheckBound() const { return statusCheckBound_; }

    // The program that shows the card issuers' pages (3-D Secure), for a host
    // that installs it elsewhere than the package puts it; an empty path goes
    // back to the package's. One setting for the whole process. The launches
    // that may show such a page refuse to start while it is not found (202).
    void setPageProcessProgram(std::string path);
    // The program in use: the one named here, else the package's; empty when it is not found.
    std::string pageProcessProgram() const;

    // Stores `address` on the shared instance, sets the progress overlay's
    // black mask and reads "Configuration" into this instance.
    void loadConfigurations(std::optional<std::string> address);

    // The launch address, else the property list's "serverAddress", else "".
    // A non-empty address always ends with "/" so that paths can be appended.
    std::string getServerAddress() const;
    // The same rule for a launch address and property-list entries given here.
    static std::string resolveServerAddress(const std::optional<std::string>& launchAddress,
                                            const std::map<std::string, std::any>& configurations);
    // The launch language, else "EN".
    std::string getAppLanguage() const;
    // The language of the component's texts: the launch language without its
    // region, in lower case ("ar-eg" -> "ar", "EN" -> "en"); with none, the device's.
    std::string textLanguage() const;
    // The same rule for a launch language given here.
    static std::string textLanguageOf(const std::optional<std::string>& appLanguage);
    // The texts read in Arabic ("ar", "ar-eg", "AR-EG", "ar_EG", ...): names
    // that come in two languages are then shown in Arabic too.
    bool textsReadArabic() const { return textLanguage() == "ar"; }

private:
    double statusCheckBound_ = 30;
};

}  // namespace zidedova
