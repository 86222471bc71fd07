// The shipping service on the wire: courier searches, the form's courier
// list, the area and district lookups, the governorate and region lookups
// the form loads, and the name lists its pickers read.

#include <nlohmann/json.hpp>

#include "tests/addresses/form/AddressFixture.h"
#include "tests/support/CallbackRecorder.h"
#include "tests/support/ServerPaths.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"

using namespace zidedova;
using test::FakeReply;

namespace {
using test::kCouriersPath;
using test::kMerchantPath;

// Two couriers, one with a delivery option and fee and one without; the size checks of two in the
// tests below rely on this array having two entries.
const char* kCouriers =
    R"([{"code":"ARMX","name":"Aramex","deliveryDataModel":[{"name":"Express","shippingFees":45.5}]},
                             {"code":"BSTA","name":"Bosta"}])";

// Fixture that seeds a merchant and a one-line cart (quantity 2 at 50.0), which courier searches
// send in their bodies.
class ShippingService : public test::AddressTest {
protected:
    void SetUp() override {
        AddressTest::SetUp();
        auto merchant = std::make_shared<LaunchMerchantModel>("M-100", "R1", "secure-key");
        merchant->serviceType = "DELIVERY";
        SDKInitializeModel::shared().merchant = merchant;
        SDKInitializeModel::shared().chargeItems =
            ChargeItemList{std::make_shared<ChargeItemsParamsModel>("SKU1", "Mug", 50.0, 2)};
    }

    using CourierOutcome = test::ReplyRecorder<std::optional<ShippingInfo::Couriers>>;

    // Runs the UI pump until the callback has fired, then drains queued work and checks that the
    // callback ran exactly once. It takes a reference so it sees the counter that the callback
    // increments.
    void waitFor(const int& calls) {
        ASSERT_TRUE(ui.pump().runUntil([&] { return calls > 0; }));
        ui.drain();
        EXPECT_EQ(calls, 1);
    }
};

TEST_F(ShippingService, CourierSearchesPostTheCartAndKeepTheResultApartFromTheFormsCouriers) {
    server.route("POST", kCouriersPath, FakeReply::json(200, kCouriers));
    auto home = std::make_shared<AddressList>();
    home->governorate = KeyDetails{7, "GOV-CAI", "Cairo", std::nullopt};

    CourierOutcome plain, forAddress;
    // Without an address the search sends no governorateCode; the second search, with an address,
    // sends the code of that address's governorate.
    ShippingInfo::shared().getCouriers(plain.completion());
    waitFor(plain.calls);
    ShippingInfo::shared().getCouriers(home, forAddress.completion());
    waitFor(forAddress.calls);

    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    auto body = sent[0].jsonBody();
    EXPECT_EQ(body["merchantAccountNumber"], "M-100");
    EXPECT_EQ(body["serviceTypeCode"], "DELIVERY");
    // The order amount is the cart total: 50.0 times quantity 2 gives 100.0.
    EXPECT_EQ(body["orderAmount"], 100.0);
    EXPECT_EQ(body["billItems"][0]["itemId"], "SKU1");
    EXPECT_FALSE(body.contains("governorateCode"));
    EXPECT_EQ(sent[1].jsonBody()["governorateCode"], "GOV-CAI");
    // Unlike the maps request, the courier search carries the customer's bearer token.
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer tok-abc");

    ASSERT_TRUE(forAddress.reply);
    ASSERT_EQ(forAddress.reply->size(), 2u);
    EXPECT_EQ((*forAddress.reply)[0]->name, "Aramex");
    // The result of the address search is kept in addressCourier, a separate store from the form's
    // courier list.
    ASSERT_TRUE(ShippingInfo::shared().addressCourier);
    EXPECT_EQ(ShippingInfo::shared().addressCourier->size(), 2u);
    EXPECT_FALSE(ShippingInfo::shared().courier);  // the form's list is untouched
}

TEST_F(ShippingService, CourierSearchFailuresReachTheCallerWithoutAList) {
    struct Case {
        const char* name;
        FakeReply reply;
        int64_t code;
        std::string message;
    };
    // A 500 passes the server's statusDescription through unchanged; a body that is not a list
    // ends with code 102 and an error line on the console.
    std::vector<Case> cases{
        {"server error", FakeReply::json(500, R"({"statusDescription":"Courier service down"})"), 0,
         "Courier service down"},
        {"unreadable body", FakeReply::json(200, R"({"not":"a list"})"), 102, "Response could not be parsed"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("POST", kCouriersPath, c.reply);
        console::Capture console;
        CourierOutcome outcome;
        ShippingInfo::shared().getCouriers(outcome.completion());
        waitFor(outcome.calls);
        EXPECT_FALSE(outcome.reply);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->message, c.message);
        // A code of zero means the case checks neither the error code nor the console line.
        if (c.code) {
            EXPECT_EQ(outcome.error->errorCode, c.code);
            EXPECT_TRUE(console.contains("*** ERROR *** "));
        }
        EXPECT_FALSE(ShippingInfo::shared().addressCourier);
    }
}

TEST_F(ShippingService, TheFormsCourierListIsFetchedOnceAndAFailureIsShown) {
    server.route("POST", kMerchantPath, FakeReply::json(503, R"({"statusDescription":"Fees unavailable"})"));
    int calls = 0;
    std::optional<ShippingInfo::Names> names;
    auto block = [&](std::optional<ShippingInfo::Names> received) {
        ++calls;
        names = std::move(received);
    };
    ShippingInfo::shared().getShippingFees(block);
    waitFor(calls);
    EXPECT_FALSE(names);
    EXPECT_EQ(ui.lastToast(), "Fees unavailable");

    // After a failure the next call asks the server again, so a failed reply is not cached.
    server.route("POST", kMerchantPath, FakeReply::json(200, kCouriers));
    calls = 0;
    ShippingInfo::shared().getShippingFees(block);
    waitFor(calls);
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (ShippingInfo::Names{"Aramex", "Bosta"}));
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    // The body names its operation, GetShippingFeesRq.
    EXPECT_NE(sent[1].body.find("GetShippingFeesRq"), std::string::npos);
    EXPECT_FALSE(ShippingInfo::shared().addressCourier);

    calls = 0;
    ShippingInfo::shared().getShippingFees(block);  // answered from the cache
    // drain lets any queued delivery run; the cached answer needs no reply from the server, as the
    // unchanged request count shows.
    ui.drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(names->size(), 2u);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ShippingService, AreasAndDistrictsAreFetchedByIdAndKept) {
    auto reply = FakeReply::json(200, R"([{"id":5,"nameEn":"Maadi","nameAr":"El Maadi"}])");
    // Each path is routed with a single and with a doubled leading slash, so the reply matches
    // however the base URL and the path are joined; the checks below match only the suffix.
    for (const char* path :
         {"/be-api/areas/12", "//be-api/areas/12", "/be-api/districts/-3", "//be-api/districts/-3"}) {
        server.route("GET", path, reply);
    }
    int calls = 0;
    std::optional<std::vector<AreaModel>> areas;
    ShippingInfo::shared().getAreas(12, [&](auto list, auto error) {
        ++calls;
        areas = list;
        EXPECT_FALSE(error);
    });
    waitFor(calls);
    calls = 0;
    std::optional<std::vector<DistrictModel>> districts;
    ShippingInfo::shared().getDistricts(-3, [&](auto list, auto) {
        ++calls;
        districts = list;
    });
    waitFor(calls);

    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].path.ends_with("/be-api/areas/12")) << sent[0].path;
    EXPECT_TRUE(sent[1].path.ends_with("/be-api/districts/-3")) << sent[1].path;
    ASSERT_TRUE(areas && districts);
    // Both lookups keep their lists in ShippingInfo, and the name lists return the English names.
    EXPECT_EQ(ShippingInfo::shared().areaModelNames(), (ShippingInfo::Names{"Maadi"}));
    EXPECT_EQ(ShippingInfo::shared().districtNames(), (ShippingInfo::Names{"Maadi"}));

    // An unreadable reply ends with 102 and keeps the list.
    for (const char* path : {"/be-api/areas/13", "//be-api/areas/13"})
        server.route("GET", path, FakeReply::json(200, "{}"));
    calls = 0;
    std::shared_ptr<RazuzError> failure;
    // Area 13 replies with an object instead of a list.
    ShippingInfo::shared().getAreas(13, [&](auto list, auto error) {
        ++calls;
        EXPECT_FALSE(list);
        failure = error;
    });
    waitFor(calls);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->errorCode, 102);
    // The earlier list, holding Maadi, survives the failed lookup.
    EXPECT_EQ(ShippingInfo::shared().areaModelNames().size(), 1u);
}

TEST_F(ShippingService, LookupAddressesCarryTheBusinessEntityEncodedOnce) {
    struct Case {
        std::optional<std::string> beId;
        std::string governorateQuery;
        std::string regionsQuery;
    };
    // The id is percent-encoded once: a space becomes %20, & becomes %26 and = becomes %3D.
    // Without an id the governorate query is the bare name, while the regions query ends with an
    // empty value.
    std::vector<Case> cases{
        {"BE-42", "beId=BE-42", "businessEntityId=BE-42"},
        {"a b&c=d", "beId=a%20b%26c%3Dd", "businessEntityId=a%20b%26c%3Dd"},
        {std::nullopt, "beId", "businessEntityId="},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.beId.value_or("<none>"));
        SDKInitializeModel::shared().beId = c.beId;
        auto governorates = ShippingInfo::governoratesURL();
        auto regions = ShippingInfo::regionsURL();
        EXPECT_EQ(governorates, server.baseURL() + "zidedova-api/api/lookups/govs?" + c.governorateQuery);
        EXPECT_EQ(regions, server.baseURL() + "be-api/regions?" + c.regionsQuery);
    }
    // A server address that cannot be parsed gives an empty URL rather than a malformed one.
    RazuzSDKConfigurationManager::shared().serverAddress = "not a url";
    EXPECT_EQ(ShippingInfo::governoratesURL(), "");
}

// Arabic names for an Arabic launch whatever its region or case, English for
// any other; an entry named in one language only shows that name.
TEST_F(ShippingService, RegionNamesFollowTheLanguageOfTheLaunch) {
    // The second region has no Arabic name, so Giza shows in every language.
    ShippingInfo::shared().regions =
        std::vector<RegionModel>{{1, "R1", "Al Qahira", "Cairo"}, {2, "R2", std::nullopt, "Giza"}};
    struct Case {
        std::optional<std::string> language;
        std::string first;
        std::string second;
    };
    // Arabic is used when the primary tag is ar in any case, with or without a region; arabic-ish
    // starts with the same letters but is still treated as English.
    for (auto& c : std::vector<Case>{{"ar-eg", "Al Qahira", "Giza"},
                                     {"AR-EG", "Al Qahira", "Giza"},
                                     {"ar", "Al Qahira", "Giza"},
                                     {"en-gb", "Cairo", "Giza"},
                                     {"EN", "Cairo", "Giza"},
                                     {"arabic-ish", "Cairo", "Giza"}}) {
        RazuzSDKConfigurationManager::shared().appLanguage = c.language;
        auto names = ShippingInfo::shared().regionNames();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], c.first) << c.language.value_or("<none>");
        EXPECT_EQ(names[1], c.second) << c.language.value_or("<none>");
    }
}

TEST_F(ShippingService, TreeNamesAndFindersUseTheCachedTree) {
    // Loads the test tree, in which each entry also has a second, Arabic-side name.
    ShippingInfo::shared().handleGovernoratesReply(std::string(test::kGovernorates), nullptr);
    auto& shipping = ShippingInfo::shared();
    EXPECT_EQ(shipping.governorateNames(), (ShippingInfo::Names{"Cairo", "Giza"}));
    EXPECT_EQ(shipping.cityNames("Cairo"), (ShippingInfo::Names{"Nasr City"}));
    EXPECT_EQ(shipping.areaNames("Cairo", "Nasr City"), (ShippingInfo::Names{"District 7", "District 8"}));
    EXPECT_EQ(shipping.streetNames("Cairo", "Nasr City", "District 7"), (ShippingInfo::Names{"Abbas", "Makram"}));
    EXPECT_TRUE(shipping.streetNames("Cairo", "Nasr City", "District 8").empty());
    // In Arabic the lists read the second names, and find a place by whichever name a row shows.
    RazuzSDKConfigurationManager::shared().appLanguage = "ar-eg";
    EXPECT_EQ(shipping.governorateNames(), (ShippingInfo::Names{"Al Qahira", "Al Giza"}));
    EXPECT_EQ(shipping.cityNames("Al Qahira"), (ShippingInfo::Names{"Madinet Nasr"}));
    EXPECT_EQ(shipping.areaNames("Al Qahira", "Madinet Nasr"), (ShippingInfo::Names{"District 7", "District 8"}));
    // A governorate given by its English name still finds its cities while the language is Arabic.
    EXPECT_EQ(shipping.cityNames("Cairo"), (ShippingInfo::Names{"Madinet Nasr"}));
    RazuzSDKConfigurationManager::shared().appLanguage = std::nullopt;

    // A governorate record that is not the cached one but shares its secondary name finds the cached city.
    auto lookalike = std::make_shared<Governorate>(std::nullopt, std::nullopt, "Le Caire", "Al Qahira");
    // The match rests on the secondary name, because the first name, Le Caire, is neither of the
    // tree's names.
    auto city = shipping.findCity("Madinet Nasr", lookalike);
    ASSERT_TRUE(city);
    EXPECT_EQ(city->code, "NC");
    EXPECT_FALSE(shipping.findCity("Nasr City", std::string("Cairo")));  // a parent of another kind
    auto area = shipping.findArea("District 7", lookalike, city);
    ASSERT_TRUE(area);
    EXPECT_EQ(shipping.findStreet("Makram", lookalike, city, area)->code, "MKR");

    // An unreadable reply keeps the tree; an error is shown.
    shipping.handleGovernoratesReply(std::string("{}"), nullptr);
    // An unreadable reply leaves the cached tree in place, so both governorates are still listed.
    EXPECT_EQ(shipping.governorateNames().size(), 2u);
    shipping.handleGovernoratesReply(std::nullopt, std::make_shared<RazuzError>(104, "Lookups down", std::nullopt));
    // The error toast appears only after queued UI work has run.
    ui.drain();
    EXPECT_EQ(ui.lastToast(), "Lookups down");
}

}  // namespace
