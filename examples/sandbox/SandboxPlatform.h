#pragma once
// The behaviour of the sandbox payment platform, without the HTTP server
// around it: one call per request, answered from the data files and from
// what earlier requests left behind (charges, cards, addresses, points).
//
// Safe to call from several threads at once: every request is handled under
// one lock.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zidedova::sandbox {

using Json = nlohmann::ordered_json;

struct SandboxRequest {
    std::string method;         // upper case
    std::string path;           // as sent, without the query
    std::string query;          // raw, without "?"
    std::string authorization;  // the "Authorization" header, empty when none
    std::string contentType;
    std::string body;
};

struct SandboxReply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string location;  // set for a redirect
};

// The files of a data folder, each parsed, under its name without ".json".
struct SandboxData {
    Json merchant, customer, lookups, shipping, installments, loyalty, maps;

    // Reads every file; on failure gives nothing and says why in `error`.
    static std::optional<SandboxData> load(const std::string& directory, std::string* error = nullptr);
    // The data folder that ships with the sources.
    static std::string defaultDirectory();
};

class SandboxPlatform {
public:
    explicit SandboxPlatform(SandboxData data);

    // The address at which the server is reached ("http://127.0.0.1:N/"); the
    // 3-D Secure pages are offered there.
    void setBaseURL(std::string baseURL);
    std::string baseURL() const;

    // Never throws: a request that cannot be served gets the error body.
    SandboxReply handle(const SandboxRequest& request);

    // What the platform's error replies carry.
    static Json errorBody(int status, const std::string& code, const std::string& description);

private:
    struct ThreeDSSession {
        enum class Kind { charge, card } kind = Kind::charge;
        std::string merchantCode;
        std::string merchantRefNum;
        std::string customerProfileId;
        Json outcome;  // the charge result or the card to save once passed
        std::string lastFourDigits;
        double amount = 0;
        std::string currency;
        bool finished = false;
        // The bank's pages as issuers serve them (a first page that posts
        // itself, a challenge checked by script, a last page that moves on by
        // script); otherwise one plain form.
        bool scripted = true;
    };
    struct LenderInquiry {
        std::string merchantCode;
        std::string merchantRefNum;
        std::string customerCode;
        double amount = 0;
        std::set<int64_t> tenures;
    };

    SandboxReply route(const SandboxRequest& request);

    // Platform services.
    SandboxReply initPayment(const Json& body);
    SandboxReply charge(const Json& body);
    SandboxReply checkPayment(const Json& body);
    // Test helpers: the customer's side of a request the platform holds
    // (`awaiting` names which: "walletRequest", "walletQr", "outlet",
    // "delivery"), and a customer made afresh from the data files.
    SandboxReply customerPays(const Json& body, const std::string& awaiting);
    SandboxReply resetCustomer(const Json& body);
    SandboxReply validateCoupon(const std::string& merchantAccNo, const Json& body);
    SandboxReply merchantInfo(const std::string& accountNumber);
    SandboxReply shippingFees(const Json& body);
    SandboxReply couriers(const Json& body);
    SandboxReply installmentPlans(const std::string& accountNumber);
    SandboxReply addresses(const std::string& method, const std::string& authorization, const Json& body);
    SandboxReply deleteAddress(const std::string& authorization, const std::string& id);
    SandboxReply savedCards(const std::multimap<std::string, std::string>& query);
    SandboxReply saveCard(const Json& body);
    SandboxReply deleteCard(const std::multimap<std::string, std::string>& query);
    SandboxReply authData(const std::string& authorization);
    SandboxReply pointsHistory(const std::multimap<std::string, std::string>& query, bool vouchers);
    SandboxReply programVouchers(const std::multimap<std::string, std::string>& query);
    SandboxReply buyVoucher(const Json& body);
    SandboxReply lookup(const std::string& path, const std::multimap<std::string, std::string>& query);
    SandboxReply geocode(const std::multimap<std::string, std::string>& query);
    SandboxReply placeSearch(const std::multimap<std::string, std::string>& query);
    SandboxReply placeDetails(const std::multimap<std::string, std::string>& query);  // SandboxMaps.cpp
    SandboxReply threeDSPage(const std::string& id);
    SandboxReply threeDSSubmit(const std::string& id, const std::string& form);
    SandboxReply threeDSChallenge(const std::string& id);
    // What the challenge page's script asks of the bank once it is shown.
    SandboxReply threeDSSendCode(const std::string& id);
    SandboxReply threeDSAutoPost(const std::string& id, const ThreeDSSession& session) const;
    // The last scripted page: it sends the browser on to `location` by script.
    static SandboxReply threeDSReturnPage(const std::string& location);
    // Whether a card's 3-D Secure shows the scripted pages (the test card's "threeDSPages").
    bool scriptedPagesFor(const Json& merchant, const std::string& cardNumber) const;

    // What a charge pays, part by part, as the checkout adds it up.
    struct ChargeAmounts {
        double order = 0, fees = 0, shipping = 0, taxes = 0, discount = 0, points = 0;
        double redeemedPoints = 0;
        double total = 0;  // rounded to cents as the checkout shows it
    };
    // Charges by payment method, after the merchant and signature checks and
    // with the amounts the charge was checked for.
    SandboxReply cardCharge(const Json& merchant, const Json& body, const ChargeAmounts& amounts);
    SandboxReply lenderPlans(const Json& merchant, const Json& body);
    SandboxReply lenderCharge(const Json& merchant, const Json& body, const ChargeAmounts& amounts);
    SandboxReply accountCharge(const Json& merchant, const Json& body, const ChargeAmounts& amounts,
                               const std::string& accountType);
    SandboxReply simpleCharge(const Json& merchant, const Json& body, const ChargeAmounts& amounts);

    // Lookups in the data and the state.
    const Json* findMerchant(const std::string& code) const;
    Json* customerByToken(const std::string& authorization, bool* refused);
    Json* customerByProfileId(const std::string& profileId);
    Json* customerByMobile(const std::string& mobile);
    Json* walletAccount(Json& customer, const std::string& typeCode);
    const Json* testCard(const Json& merchant, const std::string& cardNumber) const;

    // The charge result of a successful payment, and its bookkeeping.
    Json chargeResult(const Json& merchant, const Json& body, const ChargeAmounts& amounts,
                      const std::string& paymentMethod);
    void recordPaid(const Json& merchant, const Json& result);
    // A request the customer still pays (a wallet request, a code to scan, a
    // reference to pay at an outlet, cash on delivery): held, not paid.
    void holdForCustomer(const Json& merchant, Json result, const char* awaiting);
    void keepCharge(const Json& merchant, Json result);
    // What the payment-status check answers of an order's kept charge: paid
    // (200), or waiting for the customer (202, "PAYMENT_PENDING").
    Json statusAnswer(const Json& merchant, Json charge) const;
    // A card saved again for the same customer (the same brand, last four
    // digits and expiry) takes the place of the one saved before.
    static void keepSavedCard(Json& customer, const Json& card);
    // Whether the order was paid, or its request is held for the customer.
    bool alreadyCharged(const std::string& merchantCode, const std::string& merchantRefNum) const;
    double feesFor(const Json& merchant, const std::string& paymentMethod, double amount) const;
    // The amounts of a charge, or its refusal when a part is not what the platform offers.
    std::variant<ChargeAmounts, SandboxReply> chargeAmounts(const Json& merchant, const Json& body);
    struct Redemption {
        std::string customerProfileId;
        double points = 0, money = 0;
    };
    void redeemPoints(const Redemption& redemption);
    // A line at the top of the customer's points history: points spent and what they were worth.
    void recordRedemption(Json& customer, double points, double money);
    // The merchant's coupon of that code and its discount on `purchase`, or the refusal.
    std::variant<double, SandboxReply> couponDiscount(const Json& merchant, const std::string& coupon,
                                                      double purchase) const;
    // The coupon a charge carries, applied to the charge's amount: its
    // discount (0 without a coupon), or the refusal of the charge.
    std::variant<double, SandboxReply> chargeCoupon(const Json& merchant, const Json& body) const;
    std::string newReference();
    std::string newToken(const char* prefix);
    std::string returnAddress(const Json& merchant) const;
    SandboxReply redirectToReturn(const Json& merchant, const std::vector<std::pair<std::string, std::string>>& items);

    SandboxData data_;
    Json customers_;                       // working copy: cards, addresses and balances change
    std::map<std::string, Json> charges_;  // by reference number
    // (merchant, order reference) -> the reference number of its charge, paid or held.
    std::map<std::pair<std::string, std::string>, std::string> orders_;
    std::map<std::string, ThreeDSSession> sessions_;
    std::map<std::string, LenderInquiry> lenderInquiries_;
    std::map<std::string, Redemption> redemptions_;  // by reference number, until paid
    std::string baseURL_;
    int64_t nextReference_ = 100000001;
    int64_t nextAddressId_ = 0;
    uint64_t tokenSeed_;
    mutable std::mutex mutex_;
};

}  // namespace zidedova::sandbox
