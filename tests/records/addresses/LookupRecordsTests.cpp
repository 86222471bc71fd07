/*
 * Checks how the address lookup records decode from and encode to JSON: the governorate, city,
 * area and street tree, the flat region, area and district models, and the courier list with its
 * delivery options. Decode cases go through runDecodeChecks, each giving a body, whether it must
 * decode, and sometimes a check on the result. The cases show that child lists are read only under
 * their wire keys, that unknown keys are ignored, and that one value of the wrong kind anywhere
 * fails the whole reply. Display names depend on the language set on the shared
 * RazuzSDKConfigurationManager, which one test changes and restores.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/DecodeCases.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/addresses/Governorate.h"
#include "zidedova/records/addresses/RegionModel.h"

using namespace zidedova;

namespace {

using Governorates = std::vector<std::shared_ptr<Governorate>>;

}  // namespace

TEST(GovernorateRecords, DecodeTheTreeByItsOwnKeys) {
    // The wire keys for child lists are cityDataModels, areaDataModels and streetDataModels, and
    // they fill the cities, area and street fields.
    test::runDecodeChecks<Governorates>({
        {R"([{"code":"C","name":"Cairo","namePrimaryLang":"Cairo","nameSecondaryLang":"القاهرة","id":5,
              "cityDataModels":[{"code":"N","id":7,"areaDataModels":[{"code":"M","id":8,
                  "streetDataModels":[{"code":"S1","namePrimaryLang":"Tahrir","id":9}]}]}]}])",
         true,
         [](const Governorates& g) {
             ASSERT_EQ(g.size(), 1u);
             EXPECT_EQ(g[0]->id, 5);
             EXPECT_EQ(g[0]->nameSecondaryLang, "القاهرة");
             // Each child list is optional, so reaching the street dereferences three optionals
             // and takes the first element of each.
             const auto& street = (*(*(*g[0]->cities)[0]->area)[0]->street)[0];
             EXPECT_EQ(street->namePrimaryLang, "Tahrir");
             EXPECT_EQ(street->id, 9);
         }},
        {R"([{}])", true,
         [](const Governorates& g) {
             // An empty object decodes, with every field absent.
             EXPECT_FALSE(g[0]->code);
             EXPECT_FALSE(g[0]->cities);
             EXPECT_FALSE(g[0]->id);
         }},
        {R"([])", true, [](const Governorates& g) { EXPECT_TRUE(g.empty()); }},
        // The child lists have their own keys; the field names are not keys.
        {R"([{"cities":[{"code":"N"}],"cityDataModels":null}])", true,
         [](const Governorates& g) { EXPECT_FALSE(g[0]->cities); }},
        {R"([{"cityDataModels":[{"area":[{}],"areaDataModels":[{"street":[{}]}]}]}])", true,
         [](const Governorates& g) {
             const auto& city = (*g[0]->cities)[0];
             ASSERT_TRUE(city->area);
             EXPECT_FALSE((*city->area)[0]->street);
         }},
        {R"([{"code":"C","unknown":{"x":[1]}}])", true},
        // One wrong kind anywhere fails the whole reply.
        {R"([{"code":"C"},{"id":"5"}])", false},
        {R"([{"cityDataModels":[{"areaDataModels":[{"streetDataModels":[{"code":3}]}]}]}])", false},
        {R"([{"cityDataModels":{"code":"N"}}])", false},
        {R"([null])", false},
        {R"(null)", false},
        {R"({})", false},
    });
}

// Arabic names for an Arabic launch (any region or case), English for any
// other; an entry named in one language only shows that name.
TEST(GovernorateRecords, DisplayNameFollowsTheLanguageOfTheLaunch) {
    // Arguments are code, name, primary name and secondary name; both leave code and name absent.
    Street both(std::nullopt, std::nullopt, "Tahrir", "التحرير");
    Street primaryOnly(std::nullopt, std::nullopt, "Tahrir", std::nullopt);
    struct Case {
        std::optional<std::string> language;
        std::string both, primaryOnly;
    };
    // Arabic is chosen by an "ar" language of any case and region ("AR", "ar-eg"); "fr-FR" gets
    // the primary name like English.
    const Case cases[] = {
        {"EN", "Tahrir", "Tahrir"},     {"en", "Tahrir", "Tahrir"},  {"en-gb", "Tahrir", "Tahrir"},
        {"ar-eg", "التحرير", "Tahrir"}, {"AR", "التحرير", "Tahrir"}, {"fr-FR", "Tahrir", "Tahrir"},
    };
    // The language is global state, so it is saved here and put back after the loop.
    auto& configuration = RazuzSDKConfigurationManager::shared();
    const auto saved = configuration.appLanguage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.value_or("(none)"));
        configuration.appLanguage = c.language;
        EXPECT_EQ(both.nameToDisplay(), c.both);
        EXPECT_EQ(primaryOnly.nameToDisplay(), c.primaryOnly);
        // Governorate and KeyDetails choose the name the same way as Street.
        EXPECT_EQ(Governorate(std::nullopt, std::nullopt, "Tahrir", "التحرير").nameToDisplay(), c.both);
        EXPECT_EQ((KeyDetails{1, "T", "Tahrir", "التحرير"}.nameToDisplay()), c.both);
    }
    // EXPECT failures do not leave the test, so this restore still runs.
    configuration.appLanguage = saved;
}

TEST(GovernorateRecords, EncodePresentFieldsInKeyOrderAndNoId) {
    auto street = std::make_shared<Street>("S", std::nullopt, "Tahrir");
    auto area =
        std::make_shared<Area>("A", "Area", std::nullopt, std::nullopt, std::vector<std::shared_ptr<Street>>{street});
    auto city =
        std::make_shared<City>("C", std::nullopt, std::nullopt, std::nullopt, std::vector<std::shared_ptr<Area>>{area});
    Governorate governorate("G", "Giza", "Giza", "الجيزة", std::vector<std::shared_ptr<City>>{city});
    // Keys come out in a fixed order (code, name, namePrimaryLang, nameSecondaryLang,
    // cityDataModels) and absent fields are left out.
    EXPECT_EQ(json::encode(governorate).dump(),
              R"({"code":"G","name":"Giza","namePrimaryLang":"Giza","nameSecondaryLang":"الجيزة",)"
              R"("cityDataModels":[{"code":"C","areaDataModels":[{"code":"A","name":"Area",)"
              R"("streetDataModels":[{"code":"S","namePrimaryLang":"Tahrir"}]}]}]})");
    governorate.id = 4;
    // Once set, the id is written after all the other keys, so the last value is 4.
    EXPECT_EQ(json::encode(governorate).back(), 4);
    // A street with nothing set encodes as an empty object.
    EXPECT_EQ(json::encode(Street()).dump(), "{}");
}

TEST(RegionRecords, DecodeFlatListsWithTheirParents) {
    test::runDecodeChecks<std::vector<RegionModel>>({
        {R"([{"id":1,"code":"R","nameAr":"القاهرة","nameEn":"Cairo","extra":true},{}])", true,
         [](const std::vector<RegionModel>& r) {
             EXPECT_EQ(r[0].id, 1);
             EXPECT_EQ(r[0].nameEn, "Cairo");
             EXPECT_FALSE(r[1].id);
         }},
        {R"([{"id":"1"}])", false},
        {R"([{"nameEn":5}])", false},
    });
    test::runDecodeChecks<std::vector<AreaModel>>({
        {R"([{"id":2,"region":null},{"id":3,"region":{}}])", true,
         [](const std::vector<AreaModel>& a) {
             // A null region decodes as absent, while {} gives a region with no id.
             EXPECT_FALSE(a[0].region);
             ASSERT_TRUE(a[1].region);
             EXPECT_FALSE(a[1].region->id);
         }},
        {R"([{"region":{"id":1.5}}])", false},
        {R"([{"region":[]}])", false},
    });
    test::runDecodeChecks<std::vector<DistrictModel>>({
        {R"([{"id":4,"area":{"id":3,"region":{"id":1,"nameEn":"Cairo"}}}])", true,
         [](const std::vector<DistrictModel>& d) {
             EXPECT_EQ(d[0].area->region->nameEn, "Cairo");
             // Encoding writes the nested area and region back in the same keys and order.
             EXPECT_EQ(json::encode(d[0]).dump(), R"({"id":4,"area":{"id":3,"region":{"id":1,"nameEn":"Cairo"}}})");
         }},
    });
}

// These records take the language as an argument instead of reading the shared configuration.
TEST(RegionRecords, ArabicNameForAnArabicLaunch) {
    RegionModel region{1, "R", "القاهرة", "Cairo"};
    RegionModel englishOnly{1, "R", std::nullopt, "Cairo"};
    for (const char* arabic : {"ar-eg", "AR-EG", "ar"}) EXPECT_EQ(region.nameToDisplay(arabic), "القاهرة");
    // With no Arabic name, an Arabic language still shows nameEn.
    EXPECT_EQ(englishOnly.nameToDisplay("ar-eg"), "Cairo");  // the one name it has
    for (const char* other : {"en-gb", "EN", "de"}) EXPECT_EQ(region.nameToDisplay(other), "Cairo");
}

TEST(CourierRecords, DecodeTheCourierList) {
    using Couriers = std::vector<std::shared_ptr<Courier>>;
    test::runDecodeChecks<Couriers>({
        {R"([{"code":"CR1","name":"Courier One","deliveryDataModel":[{"name":"Express","shippingFees":25,"code":"E",
              "cashOnDeliveryExtraFees":5.5,"courierCode":"CR1","codFeesViolatedAllowedRange":true,
              "totalAmount":130.25,"tax":14}]}])",
         true,
         [](const Couriers& c) {
             const auto& option = (*c[0]->deliveryDataModelObjects)[0];
             // The integer 25 is accepted where a double is expected.
             EXPECT_EQ(option->shippingFees, 25.0);
             EXPECT_EQ(option->codFeesViolatedAllowedRange, true);
             EXPECT_EQ(option->tax, 14.0);
         }},
        {R"([{}])", true},
        {R"([{"name":"A","deliveryDataModelObjects":[{"name":"x"}]}])", true,
         [](const Couriers& c) { EXPECT_FALSE(c[0]->deliveryDataModelObjects); }},
        {R"([{"name":"A"},{"deliveryDataModel":[{"shippingFees":"25"}]}])", false},
        {R"([{"deliveryDataModel":[null]}])", false},
        {R"([{"deliveryDataModel":[{"codFeesViolatedAllowedRange":1}]}])", false},
    });
}

TEST(CourierRecords, EncodeOnlyPresentFields) {
    DeliveryDataModel option;
    option.name = "Express";
    option.shippingFees = 25;
    // Fees are written as doubles, so 25 comes out as 25.0; unset fields are left out.
    EXPECT_EQ(json::encode(option).dump(), R"({"name":"Express","shippingFees":25.0})");

    // The courier's options are written back under the deliveryDataModel key.
    Courier courier("CR1", "Courier One", std::vector{std::make_shared<DeliveryDataModel>(option)});
    EXPECT_EQ(json::encode(courier).dump(),
              R"({"code":"CR1","name":"Courier One","deliveryDataModel":[{"name":"Express","shippingFees":25.0}]})");
}
