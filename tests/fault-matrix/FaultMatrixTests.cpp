// Every operation that reaches the platform (or the maps service), under every
// way an exchange can fail: each completes exactly once, on the main queue,
// with an error a host can act on and never with a success; an operation that
// shows its failure to the customer instead shows it once and keeps what it
// had; one that only publishes publishes nothing and keeps what it had; the
// retrying ones ask again only for replies that could not be read,
// and no secret shows in a console line or an error. Each case prints one
// line: operation, fault, what it ended with.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <cctype>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/SharedStateFixture.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/SecretScan.h"
#include "zidedova/addresses/location/FetchLocationViewModel.h"
#include "zidedova/addresses/map/MapViewModel.h"
#include "zidedova/core/APIHeader.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/location/MapsServiceSettings.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Governorate.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/records/requests/CardDetailsModel.h"
#include "zidedova/records/responses/Merchant.h"
#include "zidedova/services/AddressInfo.h"
#include "zidedova/services/CardInfo.h"
#include "zidedova/services/InstallmentPlansInfo.h"
#include "zidedova/services/MerchantInfo.h"
#include "zidedova/services/PaymentInfo.h"

namespace zidedova {
namespace {

using test::FakeReply;

constexpr auto unparsable = "Response could not be parsed";
constexpr auto chargePath = "/zidedova-api/api/payments/charge";
constexpr auto addressesPath = "/zidedova-api/api/customers/addresses";
constexpr auto cardTokenPath = "/zidedova-api/api/cards/cardToken";
constexpr auto couriersPath = "/zidedova-api/api/couriers/";

// What the scenario uses that must never be shown.
constexpr auto cardNumber = "4111111111111111";
constexpr auto cvv = "987";
constexpr auto otp = "246810";
constexpr auto secureKey = "key-SECRET-5150";
constexpr auto bearerToken = "tok-SECRET-bearer-77";

// How one call ended, as its completion saw it.
struct Outcome {
    int calls = 0;
    bool onMainThread = true;
    bool gotValue = false;  // a record, list or text came with the completion
    std::shared_ptr<RazuzError> error;
    // What the customer was shown (toasts) instead of an error handed back.
    std::vector<std::string> shown;
    // For an operation without a completion: what it works on, kept alive for
    // the case, and whether that still holds what it held before.
    std::shared_ptr<void> subject;
    std::function<bool()> keptState;

    void complete(bool value, std::shared_ptr<RazuzError> e) {
        ++calls;
        onMainThread = onMainThread && dispatch::MainQueue::main().isMainThread();
        gotValue = value;
        error = std::move(e);
    }
};

// How an operation's failure reaches anyone.
enum class Ends {
    withError,  // its completion gets the error
    withToast,  // the customer is shown the error's message; the caller gets nothing
    quietly,    // it only publishes: a failure publishes nothing and changes nothing
};

struct Operation {
    const char* name;
    std::string method;
    std::string path;
    // Asks again (up to three requests in all) while the reply cannot be read.
    bool retries = false;
    // A 200 reply whose JSON has the right shape but values of other kinds.
    std::string wrongKinds;
    // A delete succeeds on any 200, whatever its body says: reply faults that
    // keep the status 200 do not apply.
    bool readsBodyOn200 = true;
    std::function<void(std::shared_ptr<Outcome>)> start;
    Ends ends = Ends::withError;
    // For a reader that takes any JSON shape (the maps replies) or ignores a
    // body it cannot read (the lookups): the wrong kinds are no failure, and
    // this says whether a value comes of them.
    std::optional<bool> wrongKindsGivesValue = std::nullopt;
};

SavedCard typedCard() {
    SavedCard card;
    card.cardNumber = cardNumber;
    card.cardExpiryMonth = "07";
    card.cardExpiryYear = "2030";
    card.cvv = cvv;
    card.token = "tok-card";
    return card;
}

std::shared_ptr<AddressList> deliveryAddress() {
    auto a = std::make_shared<AddressList>();
    a->address = "12 Nile St$#!$Floor 3";
    a->governorate = KeyDetails{1, "GOV", "Cairo", std::nullopt};
    a->receiverName = "Ali";
    return a;
}

PaymentInfo::ChargeCompletion chargeDone(std::shared_ptr<Outcome> o) {
    return [o](auto reply, auto error) { o->complete(reply != nullptr, std::move(error)); };
}

void addAddress(std::optional<int64_t> id, std::shared_ptr<Outcome> o) {
    auto governorate = std::make_shared<Governorate>();
    governorate->code = "GOV";
    governorate->namePrimaryLang = "Cairo";
    auto city = std::make_shared<City>();
    city->code = "CTY";
    auto area = std::make_shared<Area>();
    area->code = "AR1";
    std::any street = std::make_shared<Street>("ST9");
    AddressInfo::shared().addAddress(governorate, city, area, street, "5", "2", "7", "near the bank", "Ali", "0100",
                                     true, "home", "1", id,
                                     [o](auto address, auto error) { o->complete(address != nullptr, error); });
}

// The lookups the address form loads: their replies go to the cache's
// handlers, which show a failure and never complete; the test's own
// completion only marks that the reply was handled, and whether the cache
// took a list.
void loadLookup(const std::string& url, bool governorates, std::shared_ptr<Outcome> o) {
    BaseApiManager::request(url, net::HTTPMethod::get, json::Json::object(), APIHeader::getHeaders(), false,
                            [o, governorates](std::optional<json::Json>, std::optional<std::string> data,
                                              std::shared_ptr<RazuzError> error) {
                                auto& cache = ShippingInfo::shared();
                                if (governorates)
                                    cache.handleGovernoratesReply(data, error);
                                else
                                    cache.handleRegionsReply(data, error);
                                o->complete(governorates ? cache.governorate.has_value() : cache.regions.has_value(),
                                            nullptr);
                            });
}

ProgramVouchersModel offer() {
    ProgramVouchersModel o;
    o.id = 31;
    return o;
}

WalletAccounts pointsAccount() {
    WalletAccounts a;
    a.accountTypeCode = "LYA";
    a.accountNumber = "LYA-77";
    return a;
}

// A search around a place: its results are published, once per reply; the
// results of an earlier search are in place before it.
void searchPlaces(std::shared_ptr<Outcome> o) {
    auto model = std::make_shared<MapViewModel>();
    auto earlier = std::make_shared<SearchAddressModel>();
    earlier->place_id = "earlier";
    const MapViewModel::Results before{earlier};
    model->addresses.setValue(before);
    dispatch::MainQueue::main().runUntilIdle();  // that write's notice is not the search's
    std::weak_ptr<Outcome> weak = o;
    model->addresses.setValueChanged([weak](const MapViewModel::Results& results) {
        if (auto outcome = weak.lock()) outcome->complete(!results.empty(), nullptr);
    });
    o->subject = model;
    o->keptState = [model = model.get(), before] { return model->addresses.value() == before; };
    model->searchPlaces("Cairo Tower", 30.0444, 31.2357);
}

const std::string couriersWrongKinds = R"([{"code":5,"name":true}])";

std::vector<Operation> deliveryCardLoyaltyAndMapsOperations() {
    return {
        {"getCouriers", "POST", couriersPath, false, couriersWrongKinds, true,
         [](auto o) {
             ShippingInfo::shared().getCouriers([o](auto list, auto error) { o->complete(list.has_value(), error); });
         }},
        {"getCouriers (for an address)", "POST", couriersPath, false, couriersWrongKinds, true,
         [](auto o) {
             ShippingInfo::shared().getCouriers(deliveryAddress(),
                                                [o](auto list, auto error) { o->complete(list.has_value(), error); });
         }},
        {"getShippingFees", "POST", "/zidedova-api/api/merchant/info", false, couriersWrongKinds, true,
         [](auto o) {
             ShippingInfo::shared().getShippingFees([o](auto names) { o->complete(names.has_value(), nullptr); });
         },
         Ends::withToast},
        // The flat lookups' paths start with "/" after an address that ends in one.
        {"getAreas", "GET", "//be-api/areas/12", false, R"([{"id":"twelve","nameEn":5}])", true,
         [](auto o) {
             ShippingInfo::shared().getAreas(12, [o](auto list, auto error) { o->complete(list.has_value(), error); });
         }},
        {"getDistricts", "GET", "//be-api/districts/7", false, R"([{"id":"seven","nameAr":[]}])", true,
         [](auto o) {
             ShippingInfo::shared().getDistricts(7,
                                                 [o](auto list, auto error) { o->complete(list.has_value(), error); });
         }},
        {"governorates lookup", "GET", "/zidedova-api/api/lookups/govs", false, R"([{"namePrimaryLang":5}])", true,
         [](auto o) { loadLookup(ShippingInfo::governoratesURL(), true, o); }, Ends::withToast, false},
        {"regions lookup", "GET", "/be-api/regions", false, R"([{"id":"one","nameEn":{}}])", true,
         [](auto o) { loadLookup(ShippingInfo::regionsURL(), false, o); }, Ends::withToast, false},
        {"getSavedCards", "GET", cardTokenPath, false, R"({"cards":"none"})", true,
         [](auto o) {
             CardInfo::shared().getSavedCards([o](auto list, auto error) { o->complete(list.has_value(), error); });
         }},
        {"saveCard", "POST", cardTokenPath, false, R"({"cards":{"token":1},"nextAction":5})", true,
         [](auto o) {
             auto card = std::make_shared<CardDetailsModel>(cardNumber, "07", "30", cvv);
             CardInfo::shared().saveCard(card, true,
                                         [o](auto reply, auto error) { o->complete(reply != nullptr, error); });
         }},
        {"deleteCard", "DELETE", cardTokenPath, false, "", false,
         [](auto o) {
             // A successful delete comes with a status, a failed one without.
             CardInfo::shared().deleteCard(typedCard(),
                                           [o](auto status, auto error) { o->complete(status.has_value(), error); });
         }},
        {"getCustomerAuthData", "GET", "/zidedova-api/api/customers/auth-data", false,
         R"({"customerName":5,"enabled":"yes"})", true,
         [](auto o) {
             LoyaltyInfo::shared().getCustomerAuthData(
                 [o](auto reply, auto error) { o->complete(reply.has_value(), error); });
         }},
        {"getCustomerPoints", "GET", "/zidedova-api/api/merchant/promo/customer-points", false,
         R"({"resultCount":"ten","loyaltyTransactionModels":{}})", true,
         [](auto o) {
             LoyaltyInfo::shared().getCustomerPoints(
                 0, [o](auto reply, auto error) { o->complete(reply.has_value(), error); });
         }},
        {"getCustomerVouchers", "GET", "/zidedova-api/api/merchant/promo/customer-vouchers", false,
         R"({"totalElements":"many","vouchers":5})", true,
         [](auto o) {
             LoyaltyInfo::shared().getCustomerVouchers(
                 0, [o](auto reply, auto error) { o->complete(reply.has_value(), error); });
         }},
        {"getProgramVouchers", "GET", "/zidedova-api/api/merchant/promo/program/vouchers", false, R"([{"id":"x"}])",
         true,
         [](auto o) {
             LoyaltyInfo::shared().getProgramVouchers(
                 [o](auto reply, auto error) { o->complete(reply.has_value(), error); });
         }},
        {"buyVoucher", "POST", "/zidedova-api/api/merchant/promo/vouchers/buy", false,
         R"({"amount":"lots","status":[]})", true,
         [](auto o) {
             LoyaltyInfo::shared().buyVoucher(offer(), pointsAccount(),
                                              [o](auto reply, auto error) { o->complete(reply.has_value(), error); });
         }},
        {"fetchInstallmentPlans", "GET", "/ECommerceWeb/api/merchant/installment-plans", false,
         R"([{"id":"x","rate":"high"}])", true,
         [](auto o) {
             InstallmentPlansInfo::shared().fetchInstallmentPlans(
                 [o](auto plans, auto error) { o->complete(plans.has_value(), error); });
         }},
        // Any JSON shape makes a place (with what it could read).
        {"reverseGeocode", "POST", "/maps/api/geocode/json", false, R"({"results":{"address_components":5}})", true,
         [](auto o) {
             auto model = FetchLocationViewModel::create();
             model->reverseGeocode(30.0444, 31.2357,
                                   [o, model](auto place, auto error) { o->complete(place.has_value(), error); });
         },
         Ends::withError, true},
        // A prediction of other kinds still makes a result, with nothing read.
        {"searchPlaces", "POST", "/maps/api/place/autocomplete/json", false,
         R"({"predictions":[5,{"place_id":7,"structured_formatting":{"main_text":[]}}]})", true,
         [](auto o) { searchPlaces(o); }, Ends::quietly, true},
    };
}

const std::string chargeWrongKinds = R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":17,"paymentAmount":"lots"})";

std::vector<Operation> paymentOperations() {
    auto& pay = PaymentInfo::shared();
    return {
        {"initPayment", "POST", "/zidedova-api/api/payments/init", false, R"({"statusCode":200,"merchantRefNumber":"R1","value":"x"})", true,
         [&pay](auto o) {
             pay.initPayment(150.5, "sig-argument",
                             [o](auto text, auto error) { o->complete(text.has_value(), error); });
         }},
        {"checkPromoCode", "POST", "/zidedova-api/api/merchant/promo/coupons/validate", false,
         R"({"discountAmount":"ten","matchedItems":{"itemSKU":1}})", true,
         [&pay](auto o) {
             pay.checkPromoCode("save10", "105223", 200, [o](PromoCodeResponseModel reply, auto error) {
                 // A failure still hands over a record, with every field absent.
                 bool empty = !reply.giftDescription && !reply.matchedItems && !reply.discountAmount;
                 o->complete(!empty, error);
             });
         }},
        {"verifyPaymentStatus", "POST", "/zidedova-api/api/mobile-wallet/check-payment", true, chargeWrongKinds, true,
         [&pay](auto o) { pay.verifyPaymentStatus("REF-1", 1, chargeDone(o)); }},
        {"chargePayment", "POST", chargePath, false, chargeWrongKinds, true,
         [&pay](auto o) { pay.chargePayment(typedCard(), 7, true, 200.5, deliveryAddress(), chargeDone(o)); }},
        {"payWithSelectedCard", "POST", chargePath, false, chargeWrongKinds, true,
         [&pay](auto o) {
             pay.payWithSelectedCard(typedCard(), cvv, 7, 200.5, true, deliveryAddress(), chargeDone(o));
         }},
        {"payByRefNumber", "POST", chargePath, true, chargeWrongKinds, true,
         [&pay](auto o) { pay.payByRefNumber(200.5, deliveryAddress(), 1, chargeDone(o)); }},
        {"payByWallet", "POST", chargePath, false, chargeWrongKinds, true,
         [&pay](auto o) { pay.payByWallet("01000000001", 200.5, deliveryAddress(), chargeDone(o)); }},
        {"payByWalletQRCode", "POST", chargePath, false, chargeWrongKinds, true,
         [&pay](auto o) { pay.payByWalletQRCode(200.5, deliveryAddress(), chargeDone(o)); }},
        {"fetchValUInstallments", "POST", chargePath, false,
         R"({"statusCode":200,"merchantRefNumber":5,"valUCustomerVerificationResponse":[1]})", true,
         [&pay](auto o) {
             pay.fetchValUInstallments("VC1", 150.5,
                                       [o](auto plans, auto error) { o->complete(plans != nullptr, error); });
         }},
        {"payByValU", "POST", chargePath, false, chargeWrongKinds, true,
         [&pay](auto o) {
             pay.payByValU("VC1", nullptr, TenureList{6, 25.5}, otp, 150.5, deliveryAddress(), chargeDone(o));
         }},
        {"payWithAVL", "POST", chargePath, false, chargeWrongKinds, true,
         [&pay](auto o) { pay.payWithAVL(typedCard(), true, 200.5, "Sender", "Gift", "Bene", "0100", chargeDone(o)); }},
        {"payWithLoyalty", "POST", chargePath, false, chargeWrongKinds, true,
         [&pay](auto o) { pay.payWithLoyalty(200.5, deliveryAddress(), chargeDone(o)); }},
        {"payCashOnDelivery", "POST", chargePath, false, chargeWrongKinds, true,
         [&pay](auto o) { pay.payCashOnDelivery(200.5, deliveryAddress(), chargeDone(o)); }},
        {"payWithCashAccount", "POST", chargePath, false, chargeWrongKinds, true,
         [&pay](auto o) { pay.payWithCashAccount(200.5, deliveryAddress(), chargeDone(o)); }},
        {"getMerchantInfo", "GET", "/zidedova-api/api/merchant/info", false,
         R"({"merchant":"M1","type":5,"paymentMethods":{"card":true}})", true,
         [](auto o) {
             MerchantInfo::shared().getMerchantInfo(
                 [o](auto merchant, auto error) { o->complete(merchant != nullptr, error); });
         }},
        {"getAddresses", "GET", addressesPath, false, R"([{"receiverName":5,"default":"yes"}])", true,
         [](auto o) {
             AddressInfo::shared().getAddresses([o](auto list, auto error) { o->complete(list.has_value(), error); });
         }},
        {"addAddress (new)", "POST", addressesPath, false, R"({"receiverName":5,"default":"yes"})", true,
         [](auto o) { addAddress(std::nullopt, o); }},
        {"addAddress (update)", "PUT", addressesPath, false, R"({"receiverName":5,"default":"yes"})", true,
         [](auto o) { addAddress(4, o); }},
        {"deleteAddress", "DELETE", std::string(addressesPath) + "/42", false, "", false,
         [](auto o) {
             // A successful delete comes with no value: only the error tells.
             AddressInfo::shared().deleteAddress(42, [o](auto, auto error) { o->complete(false, error); });
         }},
    };
}

std::vector<Operation> operations() {
    auto all = paymentOperations();
    for (auto& op : deliveryCardLoyaltyAndMapsOperations()) all.push_back(std::move(op));
    return all;
}

enum class Fault {
    malformedJSON,
    wrongKinds,
    htmlServerError,
    clientErrorBody,
    serverErrorBody,
    emptyNotFound,
    noAnswer,
    connectionRefused,
    droppedMidReply,
    stallAfterHeaders,
    stallMidBody,
    oversizedReply,
    oversizedOnceDecoded,
};

const char* name(Fault f) {
    switch (f) {
    case Fault::malformedJSON:
        return "malformed JSON";
    case Fault::wrongKinds:
        return "JSON of the wrong kinds";
    case Fault::htmlServerError:
        return "500 with an HTML body";
    case Fault::clientErrorBody:
        return "400 with an error body";
    case Fault::serverErrorBody:
        return "503 with an error body";
    case Fault::emptyNotFound:
        return "empty 404";
    case Fault::noAnswer:
        return "no answer within the timeout";
    case Fault::connectionRefused:
        return "connection refused";
    case Fault::droppedMidReply:
        return "connection dropped mid-reply";
    case Fault::stallAfterHeaders:
        return "stall after the headers";
    case Fault::stallMidBody:
        return "stall in the middle of the body";
    case Fault::oversizedReply:
        return "reply over the size limit";
    case Fault::oversizedOnceDecoded:
        return "compressed reply over the size limit once decoded";
    }
    return "?";
}

// Long enough for a quick reply on a loaded machine under the sanitizers,
// short enough that the faults that wait it out keep the matrix quick.
constexpr double shortTimeout = 0.5;
constexpr size_t replyLimit = 16 * 1024;

constexpr auto timedOut = "The server took too long to answer.";

// The reply that makes the fault, and how the operation must end.
struct Scripted {
    FakeReply reply;
    int64_t code = 102;
    std::optional<std::string> message = unparsable;
    // The transport failure's kind, where every operation meets the same one.
    std::optional<NetworkError> kind = std::nullopt;
};

Scripted script(Fault fault, const Operation& op) {
    switch (fault) {
    case Fault::malformedJSON:
        return {FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF)")};
    case Fault::wrongKinds:
        return {FakeReply::json(200, op.wrongKinds)};
    case Fault::htmlServerError:
        return {FakeReply::text(500, "<html><body><h1>Internal Server Error</h1></body></html>")};
    case Fault::clientErrorBody:
        return {FakeReply::json(400, R"({"statusCode":4001,"statusDescription":"Coupon is not valid"})"), 4001,
                "Coupon is not valid"};
    case Fault::serverErrorBody:
        return {FakeReply::json(503, R"({"statusCode":503,"statusDescription":"Service unavailable"})"), 503,
                "Service unavailable"};
    case Fault::emptyNotFound:
        return {FakeReply::empty(404)};
    case Fault::noAnswer: {
        auto r = FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1"})");
        r.delaySeconds = 30;
        return {r, 102, timedOut, NetworkError::TimedOut};
    }
    case Fault::connectionRefused:
        return {FakeReply::empty(200), 102, "The server refused the connection.", NetworkError::ConnectionRefused};
    case Fault::droppedMidReply: {
        auto r = FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-9","walletQr":"0123456789"})");
        r.dropConnection = true;
        return {r, 102, "The connection to the server was lost.", NetworkError::ConnectionLost};
    }
    case Fault::stallAfterHeaders: {
        auto r = FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-9"})");
        r.stallAfterHeadersSeconds = 30;
        return {r, 102, timedOut, NetworkError::TimedOut};
    }
    case Fault::stallMidBody: {
        auto r = FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-9","walletQr":"0123456789"})");
        r.stallMidBodySeconds = 30;
        return {r, 102, timedOut, NetworkError::TimedOut};
    }
    case Fault::oversizedReply: {
        // Well-formed and otherwise acceptable: only its size is at fault.
        std::string pad(4 * replyLimit, 'x');
        return {FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-9","pad":")" + pad + "\"}"), 102,
                unparsable, NetworkError::IncorrectDataReturned};
    }
    case Fault::oversizedOnceDecoded: {
        // A few hundred bytes on the wire, in chunks, its length never declared.
        std::string pad(4 * replyLimit, 'x');
        auto r = FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","referenceNumber":"REF-9","pad":")" + pad + "\"}");
        r.gzip = true;
        r.chunked = true;
        return {r, 102, unparsable, NetworkError::IncorrectDataReturned};
    }
    }
    return {};
}

bool keepsStatus200(Fault f) {
    return f == Fault::malformedJSON || f == Fault::wrongKinds || f == Fault::oversizedReply ||
           f == Fault::oversizedOnceDecoded;
}

// What the retrying operations ask again for: everything but a described
// server error and a reply that arrived whole but does not decode.
// A retrying operation asks again after an unreadable reply or a transport
// failure, but not after one that waited out the whole timeout.
bool retried(Fault f) {
    return f != Fault::clientErrorBody && f != Fault::serverErrorBody && f != Fault::wrongKinds &&
           f != Fault::noAnswer && f != Fault::stallAfterHeaders && f != Fault::stallMidBody;
}

using Case = std::tuple<size_t, Fault>;

class FaultMatrix : public test::SharedStateTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        test::SharedStateTest::SetUp();
        auto& state = SDKInitializeModel::shared();
        state.merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", secureKey);
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "m@x.io", "0100", "C1");
        customer->token = bearerToken;
        state.customer = customer;
        auto& configuration = RazuzSDKConfigurationManager::shared();
        configuration.currency = "EGP";
        configuration.maximumReplySize = replyLimit;
        BaseApiManager::setRequestTimeout(shortTimeout);
    }

    void TearDown() override {
        BaseApiManager::setRequestTimeout(300);
        RazuzSDKConfigurationManager::shared().maximumReplySize = 8 * 1024 * 1024;
        test::SharedStateTest::TearDown();
    }

    test::MainQueuePump pump;
};

TEST_P(FaultMatrix, EndsOnceWithAnErrorAndShowsNoSecret) {
    const auto all = operations();
    const auto& op = all[std::get<0>(GetParam())];
    const Fault fault = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(op.name) + " / " + name(fault));
    if (!op.readsBodyOn200 && keepsStatus200(fault)) {
        std::cout << "[matrix] " << op.name << " | " << name(fault) << " | not applicable: a 200 is a done delete\n";
        return;
    }

    auto scripted = script(fault, op);
    const bool readable = fault == Fault::wrongKinds && op.wrongKindsGivesValue.has_value();
    test::SecretScan scan({cardNumber, cvv, otp, secureKey, bearerToken});
    std::vector<test::RecordedRequest> sent;
    auto outcome = std::make_shared<Outcome>();
    ShippingInfo::setMessagePresenter([outcome](const std::string& message) { outcome->shown.push_back(message); });
    {
        auto server = std::make_unique<test::FakePlatformServer>();
        RazuzSDKConfigurationManager::shared().serverAddress = server->baseURL();
        auto base = server->baseURL();
        location::MapsServiceSettings::shared().baseAddress = base.substr(0, base.size() - 1);
        if (fault == Fault::connectionRefused)
            server.reset();  // nobody listens on that port any more
        else
            server->route(op.method, op.path, scripted.reply);

        op.start(outcome);
        if (op.ends == Ends::quietly) {
            // Nothing tells when a failure was taken in; every exchange ends
            // within the request timeout.
            pump.runUntil([&] { return outcome->calls > 0; }, shortTimeout + 1.0);
        } else {
            // Retried timeouts take up to three timeouts; everything else is quick.
            ASSERT_TRUE(pump.runUntil([&] { return outcome->calls > 0; }, 3 * shortTimeout + 20));
        }
        // Anything still coming would be a second completion.
        pump.runUntil([] { return false; }, 0.1);
        if (server) sent = server->requests();
    }
    ShippingInfo::setMessagePresenter(nullptr);

    EXPECT_EQ(outcome->calls, op.ends == Ends::quietly && !readable ? 0 : 1);
    EXPECT_TRUE(outcome->onMainThread);
    std::string ending;
    if (readable) {
        // Not a failure for this reader: it ends once, quietly, as its reply allows.
        EXPECT_FALSE(outcome->error);
        EXPECT_TRUE(outcome->shown.empty());
        EXPECT_EQ(outcome->gotValue, *op.wrongKindsGivesValue);
        ending = outcome->gotValue ? "read what it could" : "kept what it had, showed nothing";
    } else if (op.ends == Ends::quietly) {
        EXPECT_FALSE(outcome->error);
        EXPECT_TRUE(outcome->shown.empty());
        EXPECT_TRUE(outcome->keptState()) << "a failed exchange changed what was published";
        ending = "published nothing, kept what it had";
    } else if (op.ends == Ends::withToast) {
        EXPECT_FALSE(outcome->gotValue) << "took the failed reply";
        ASSERT_EQ(outcome->shown.size(), 1u) << "the failure is shown once";
        // A person reads the component's text for the failure, not the transport's.
        EXPECT_EQ(outcome->shown.front(), failureText(std::make_shared<RazuzError>(scripted.code, scripted.message, scripted.kind)));
        ending = "showed \"" + outcome->shown.front() + "\"";
    } else {
        ASSERT_TRUE(outcome->error) << "completed as a success";
        EXPECT_FALSE(outcome->gotValue);
        EXPECT_TRUE(outcome->shown.empty());
        EXPECT_EQ(outcome->error->errorCode, scripted.code);
        EXPECT_EQ(outcome->error->message, scripted.message);
        if (scripted.kind) {
            EXPECT_EQ(outcome->error->networkError, scripted.kind);
        }
        ending = "error " + std::to_string(outcome->error->errorCode.value_or(0)) + " \"" +
                 outcome->error->message.value_or("") + "\"";
    }

    size_t expectedRequests = 1;
    if (fault == Fault::connectionRefused)
        expectedRequests = 0;
    else if (op.retries && retried(fault))
        expectedRequests = 3;
    EXPECT_EQ(sent.size(), expectedRequests);
    for (const auto& request : sent) {
        EXPECT_EQ(request.method, op.method);
        EXPECT_EQ(request.path, op.path);
        // What went over the wire is secret too: the signature (in the body or
        // the query) and the header's token.
        auto body = request.jsonBody();
        if (body.is_object() && body.contains("signature") && body["signature"].is_string())
            scan.addSecret(body["signature"].get<std::string>());
        auto at = request.query.find("signature=");
        if (at != std::string::npos) {
            auto value = request.query.substr(at + 10);
            scan.addSecret(value.substr(0, value.find('&')));
        }
    }

    scan.record(outcome->error);
    for (const auto& message : outcome->shown) scan.recordText(message);
    EXPECT_EQ(scan.findings(), "");
    std::cout << "[matrix] " << op.name << " | " << name(fault) << " | " << ending << " after " << sent.size()
              << " request(s)\n";
}

std::vector<size_t> operationIndices() {
    std::vector<size_t> indices;
    for (size_t i = 0; i < operations().size(); ++i) indices.push_back(i);
    return indices;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string text = std::string(operations()[std::get<0>(info.param)].name) + "_" + name(std::get<1>(info.param));
    for (auto& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, FaultMatrix,
    ::testing::Combine(::testing::ValuesIn(operationIndices()),
                       ::testing::Values(Fault::malformedJSON, Fault::wrongKinds, Fault::htmlServerError,
                                         Fault::clientErrorBody, Fault::serverErrorBody, Fault::emptyNotFound,
                                         Fault::noAnswer, Fault::connectionRefused, Fault::droppedMidReply,
                                         Fault::stallAfterHeaders, Fault::stallMidBody, Fault::oversizedReply,
                                         Fault::oversizedOnceDecoded)),
    caseName);

}  // namespace
}  // namespace zidedova

namespace zidedova {
namespace {

// The scan itself: a secret is found in a console line or an error text where
// it stands on its own, and not inside a longer run of digits (a port number).
TEST(SecretScan, FindsSecretsInConsoleLinesAndErrorsButNotInsideLongerNumbers) {
    test::SecretScan scan({"4111111111111111", "987", "tok-1"});
    console::print("POST http://127.0.0.1:39871/charge");
    EXPECT_EQ(scan.findings(), "");
    console::print("body {\"cvv\":\"987\"}");
    scan.record(RazuzError(400, "token tok-1 refused", std::nullopt));
    auto found = scan.findings();
    EXPECT_NE(found.find("console line shows \"987\""), std::string::npos) << found;
    EXPECT_NE(found.find("error shows \"tok-1\""), std::string::npos) << found;
    EXPECT_EQ(found.find("4111111111111111"), std::string::npos) << found;
}

}  // namespace
}  // namespace zidedova
