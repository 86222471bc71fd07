/*
 * Tests AddressList, a saved delivery address, and AddAddressParams, the body that adds one: their
 * JSON keys, the single address line that joins eight parts with a separator, and the create
 * factories that build both from lookup nodes passed as std::any. Places gives each test a
 * governorate, city, area and street with names in both languages and ids on all but the area.
 * LanguageScope sets the shared configured language for a scope, because create copies names in
 * the language current when it runs. A missing place, or one of the wrong type, leaves the whole
 * record or body empty instead of partly filled.
 */
#include <gtest/gtest.h>

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/addresses/AddAddressParams.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Governorate.h"
#include "zidedova/records/addresses/LocationModel.h"

using namespace zidedova;

namespace {

struct Places {
    // Constructor arguments are code, name, primary name and secondary name; name is left absent
    // in every node.
    std::shared_ptr<Governorate> governorate = std::make_shared<Governorate>("1", std::nullopt, "Cairo", "القاهرة");
    std::shared_ptr<City> city = std::make_shared<City>("12", std::nullopt, "Nasr City", "مدينة نصر");
    std::shared_ptr<Area> area = std::make_shared<Area>("123", std::nullopt, "Zone 7", "الحي السابع");
    std::shared_ptr<Street> street = std::make_shared<Street>("S9", std::nullopt, "Abbas", "عباس");
    Places() {
        governorate->id = 1;
        city->id = 12;
        // Because the area has no id, AddAddressParams sends its id as "0".
        street->id = 99;  // area keeps no id
    }
};

// Sets the configured language for a test and puts the old one back.
class LanguageScope {
public:
    explicit LanguageScope(std::optional<std::string> language)
        : saved_(RazuzSDKConfigurationManager::shared().appLanguage) {
        // The previous value was saved first, so the destructor can restore it.
        RazuzSDKConfigurationManager::shared().appLanguage = std::move(language);
    }
    // Runs even when an ASSERT leaves the test early, so no later test inherits this language.
    ~LanguageScope() { RazuzSDKConfigurationManager::shared().appLanguage = saved_; }

private:
    std::optional<std::string> saved_;
};

std::shared_ptr<AddressList> buildAddress(const Places& p, const std::optional<std::string>& building,
                                          const std::optional<std::string>& floor,
                                          const std::optional<std::string>& apartment,
                                          const std::optional<std::string>& landmark) {
    // Fixed arguments: isDefault true, id 42, isDefaultAddress false, the receiver's name,
    // latitude 30.05 and longitude 31.2, mobile, and type "HOME"; only the four typed parts vary.
    return AddressList::create(true, 42, p.governorate, p.city, p.area, p.street, false, "Mona", 30.05, 31.2,
                               "01000000000", building, floor, apartment, landmark, "HOME");
}

}  // namespace

TEST(SavedAddress, DecodesByItsKeyTable) {
    struct Case {
        const char* body;
        bool decodes;
    };
    const Case cases[] = {
        {R"({"isDefault":true,"id":3,"address":"a $#!$ b","addressType":{"id":1,"code":"HOME"},
             "area":{"code":"A"},"city":{"code":"C"},"governorate":{"code":"G","namePrimaryLang":"Giza"},
             "street":{},"default":false,"receiverName":"Mona","status":"ACTIVE","latitude":30,
             "longitude":31.2,"receiverMobile":"010","type":"HOME","other":[1]})",
         true},
        {R"({})", true},
        {R"({"id":null,"governorate":null})", true},
        {R"({"id":"3"})", false},
        {R"({"default":"true"})", false},
        {R"({"governorate":{"id":"1"}})", false},
        {R"({"latitude":"30.0"})", false},
        {R"(null)", false},
        {R"([])", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json::decodeText<AddressList>(c.body) != std::nullopt, c.decodes) << c.body;
    }
    // A null element fails the whole list.
    EXPECT_FALSE(json::decodeText<std::vector<std::shared_ptr<AddressList>>>(R"([{"id":1},null])"));

    auto full = json::decodeText<std::shared_ptr<AddressList>>(cases[0].body);
    ASSERT_TRUE(full);
    EXPECT_EQ((*full)->governorate->namePrimaryLang, "Giza");
    EXPECT_EQ((*full)->latitude, 30.0);
    // The "default" key, not "isDefault", fills isDefaultAddress.
    EXPECT_EQ((*full)->isDefaultAddress, false);

    // The two flags have keys of their own.
    auto onlyDefault = json::decodeText<std::shared_ptr<AddressList>>(R"({"default":true})");
    EXPECT_EQ((*onlyDefault)->isDefaultAddress, true);
    // With only "default" given, isDefault stays absent.
    EXPECT_FALSE((*onlyDefault)->isDefault);
}

TEST(SavedAddress, EncodesPresentFieldsOnly) {
    AddressList onlyId;
    onlyId.id = 7;
    // Only the fields that are set are written.
    EXPECT_EQ(json::encode(onlyId).dump(), R"({"id":7})");

    AddressList some;
    some.type = "WORK";
    some.isDefaultAddress = true;
    some.isDefault = false;
    some.city = KeyDetails{std::nullopt, "C", std::nullopt, std::nullopt};
    // Keys follow the encoder's fixed order, not the order the fields were set in; city is written
    // as a KeyDetails holding only its code.
    EXPECT_EQ(json::encode(some).dump(), R"({"isDefault":false,"city":{"code":"C"},"default":true,"type":"WORK"})");
}

TEST(SavedAddress, ShowsAndSplitsTheLine) {
    struct Case {
        std::optional<std::string> line;
        std::string shown, building, floor, apartment, landmark;
    };
    const Case cases[] = {
        {std::nullopt, "", "", "", "", ""},
        {"Giza", "Giza", "", "", "", ""},
        {"G $#!$ C $#!$ A $#!$ S", "G , C , A , S", "", "", "", ""},
        {"G $#!$ C $#!$ A $#!$ S $#!$ 5", "G , C , A , S , 5", "5", "", "", ""},
        {"G $#!$ C $#!$ A $#!$ S $#!$ 5 $#!$ 2 $#!$ 9 $#!$ near the mosque",
         "G , C , A , S , 5 , 2 , 9 , near the mosque", "5", "2", "9", "near the mosque"},
        {"G $#!$ C $#!$ A $#!$ S $#!$  $#!$  $#!$  $#!$ ", "G , C , A , S ,  ,  ,  , ", "", "", "", ""},
        // A line without blanks around the separator, and blanks of the customer's own.
        {"G$#!$C$#!$A$#!$S$#!$B 1$#!$2$#!$3$#!$L", "G,C,A,S,B 1,2,3,L", "B 1", "2", "3", "L"},
        {"G $#!$ C $#!$ A $#!$ S $#!$   5   $#!$ 2 $#!$ 9 $#!$ x ", "G , C , A , S ,   5   , 2 , 9 , x ", "  5  ", "2",
         "9", "x "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.value_or("(none)"));
        AddressList address;
        address.address = c.line;
        EXPECT_EQ(address.addressToDisplay(), c.shown);
        EXPECT_EQ(address.building(), c.building);
        EXPECT_EQ(address.floor(), c.floor);
        EXPECT_EQ(address.apartment(), c.apartment);
        EXPECT_EQ(address.landmark(), c.landmark);
    }
}

TEST(SavedAddress, EditingAndSavingAgainKeepsThePartsAsTyped) {
    // With no language set, create uses the primary names.
    LanguageScope noLanguage(std::nullopt);
    Places places;
    auto first = buildAddress(places, "5", "2", std::nullopt, "near the mosque");
    // A missing apartment still takes its place as an empty part, so the parts keep their
    // positions.
    EXPECT_EQ(first->address, "Cairo $#!$ Nasr City $#!$ Zone 7 $#!$ Abbas $#!$ 5 $#!$ 2 $#!$  $#!$ near the mosque");
    // The form refills its fields from the parts and saves them again.
    auto second = buildAddress(places, first->building(), first->floor(), first->apartment(), first->landmark());
    // An empty apartment read back gives the same line as the missing one did, so saving again
    // changes nothing.
    EXPECT_EQ(second->address, first->address);
    EXPECT_EQ(second->building(), "5");
    EXPECT_EQ(second->apartment(), "");
    EXPECT_EQ(second->landmark(), "near the mosque");
}

TEST(SavedAddress, BuildsFromTheLookupNodes) {
    LanguageScope english("EN");
    Places places;
    auto address = buildAddress(places, "5", "2", "9", "gate");
    EXPECT_EQ(address->isDefault, true);
    EXPECT_EQ(address->isDefaultAddress, false);
    EXPECT_EQ(address->id, 42);
    EXPECT_EQ(address->receiverName, "Mona");
    EXPECT_EQ(address->receiverMobile, "01000000000");
    EXPECT_EQ(address->latitude, 30.05);
    EXPECT_EQ(address->type, "HOME");
    EXPECT_FALSE(address->status);
    EXPECT_FALSE(address->addressType);
    // The copied governorate holds the chosen name in both name fields, and an id of 1 that
    // matches its code "1".
    EXPECT_EQ(json::encode(*address->governorate).dump(),
              R"({"id":1,"code":"1","namePrimaryLang":"Cairo","nameSecondaryLang":"Cairo"})");
    EXPECT_EQ(address->street->code, "S9");
    // The copy's id is parsed from the node's code, so the street's own id of 99 is not used.
    EXPECT_FALSE(address->street->id);  // "S9" is no number

    // Names are taken once, in the language of the moment.
    std::shared_ptr<AddressList> arabic;
    {
        LanguageScope arabicLanguage("ar-eg");
        arabic = buildAddress(places, "5", std::nullopt, std::nullopt, std::nullopt);
    }
    // Names are copied when create runs; the Arabic name becomes namePrimaryLang in the copy.
    EXPECT_EQ(arabic->city->namePrimaryLang, "مدينة نصر");
    EXPECT_EQ(arabic->city->nameToDisplay(), "مدينة نصر");
    // The empty floor, apartment and landmark still appear as empty parts in the display.
    EXPECT_EQ(arabic->addressToDisplay(), "القاهرة , مدينة نصر , الحي السابع , عباس , 5 ,  ,  , ");

    // Without a street the fourth part is empty.
    auto noStreet =
        AddressList::create(std::nullopt, std::nullopt, places.governorate, places.city, places.area, std::any(),
                            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // An empty std::any street leaves the fourth part empty and the street field absent.
    EXPECT_EQ(noStreet->address, "Cairo $#!$ Nasr City $#!$ Zone 7 $#!$  $#!$  $#!$  $#!$  $#!$ ");
    EXPECT_FALSE(noStreet->street);
}

TEST(SavedAddress, PlacesOfTheWrongKindLeaveTheRecordEmpty) {
    Places places;
    const std::any missing;
    // A Governorate passed where a City is expected counts as the wrong kind.
    const std::any wrongKind = std::make_shared<Governorate>("12");
    const std::any nullCity = std::shared_ptr<City>();
    for (const auto* city : {&missing, &wrongKind, &nullCity}) {
        auto address = AddressList::create(true, 42, places.governorate, *city, places.area, places.street, true,
                                           "Mona", 1.0, 2.0, "010", "5", "2", "9", "gate", "HOME");
        // Any of the three city values leaves every field unset, including id and receiver.
        EXPECT_EQ(json::encode(*address).dump(), "{}");
    }
}

TEST(SavedAddress, PairIdsComeFromTheNodeCode) {
    struct Case {
        std::optional<std::string> code;
        std::string pairCode;
        std::optional<int64_t> pairId;
    };
    const Case cases[] = {
        {std::nullopt, "", 0},
        {"", "", std::nullopt},
        {"17", "17", 17},
        {"-3", "-3", -3},
        {"+8", "+8", 8},
        {"1x", "1x", std::nullopt},
        {" 1", " 1", std::nullopt},
        {"99999999999999999999", "99999999999999999999", std::nullopt},
    };
    Places places;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or("(none)"));
        places.governorate = std::make_shared<Governorate>(c.code, std::nullopt, "Cairo");
        auto address = buildAddress(places, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(address->governorate->code, c.pairCode);
        EXPECT_EQ(address->governorate->id, c.pairId);
    }
}

TEST(AddressRequest, BuildsTheWireBody) {
    LanguageScope english("EN");
    Places places;
    auto body = AddAddressParams::create(places.governorate, places.city, places.area, places.street, "5", "2", "9",
                                         "gate", "Mona", "010", true, "HOME", "1", 0);
    // The landmark is carried only inside the address line, never in its own field.
    EXPECT_EQ(body->landmark, std::nullopt);  // travels only inside the line
    // Place ids are written as strings from the node ids, unlike AddressList, which parses its ids
    // from the codes.
    EXPECT_EQ(json::encode(*body).dump(),
              R"({"city":{"id":"12","code":"12"},"area":{"id":"0","code":"123"},"street":{"id":"99","code":"S9"},)"
              R"("receiverName":"Mona","receiverMobile":"010","isDefault":true,"id":0,)"
              R"("governorate":{"id":"1","code":"1"},)"
              R"("address":"Cairo $#!$ Nasr City $#!$ Zone 7 $#!$ Abbas $#!$ 5 $#!$ 2 $#!$ 9 $#!$ gate",)"
              R"("addressType":{"id":"1","code":"HOME"}})");

    // Nested scopes unwind in reverse order, so the language left after the test is the one
    // English replaced.
    LanguageScope arabic("ar-eg");  // an Arabic launch: the secondary (Arabic) names
    auto bare = AddAddressParams::create(places.governorate, places.city, places.area, places.street, std::nullopt,
                                         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
                                         std::nullopt, std::nullopt, -1);
    EXPECT_EQ(bare->address, "القاهرة $#!$ مدينة نصر $#!$ الحي السابع $#!$ عباس $#!$  $#!$  $#!$  $#!$ ");
    // An id of -1 is not written.
    EXPECT_EQ(json::encode(*bare).dump().find("\"id\":-1"), std::string::npos);
    // With no type and no type id, addressTypee encodes as an empty object.
    EXPECT_EQ(json::encode(*bare->addressTypee).dump(), "{}");
}

TEST(AddressRequest, MissingOrWrongPlacesGiveAnEmptyBody) {
    Places places;
    const std::any noStreet;
    const std::any cityAsStreet = places.city;
    for (const auto* street : {&noStreet, &cityAsStreet}) {
        auto body = AddAddressParams::create(places.governorate, places.city, places.area, *street, "5", "2", "9",
                                             "gate", "Mona", "010", true, "HOME", "1", 3);
        // A missing street, or a City in its place, gives a body with nothing set.
        EXPECT_EQ(json::encode(*body).dump(), "{}");
    }
}

TEST(AddressRequest, DecodesItsSixteenKeys) {
    auto body = json::decodeText<std::shared_ptr<AddAddressParams>>(
        R"({"latitude":1,"building":"5","landmark":"gate","address_type":"HOME","addressType":{"id":"2"},"id":4})");
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)->building, "5");
    // A "landmark" key is not read back.
    EXPECT_FALSE((*body)->landmark);
    EXPECT_EQ((*body)->addressType, "HOME");
    EXPECT_EQ((*body)->addressTypee->id, "2");
    EXPECT_EQ((*body)->addressId, 4);
    // Place ids must be strings here, so a numeric city id fails, as does a string for isDefault.
    EXPECT_FALSE(json::decodeText<std::shared_ptr<AddAddressParams>>(R"({"city":{"id":12}})"));
    EXPECT_FALSE(json::decodeText<std::shared_ptr<AddAddressParams>>(R"({"isDefault":"yes"})"));
}

TEST(LocationRecords, DecodeAndEncode) {
    // Both coordinates are required and must be numbers; a missing, null or string value fails.
    EXPECT_FALSE(json::decodeText<LocationModel>(R"({"latitude":30.05})"));
    EXPECT_FALSE(json::decodeText<LocationModel>(R"({"latitude":30.05,"longitude":null})"));
    EXPECT_FALSE(json::decodeText<LocationModel>(R"({"latitude":"30.05","longitude":31.2})"));
    auto location = json::decodeText<LocationModel>(R"({"longitude":31.2,"latitude":30.05,"x":1})");
    ASSERT_TRUE(location);
    EXPECT_EQ(location->latitude, 30.05);
    // A zero latitude is still written, as 0.0.
    EXPECT_EQ(json::encode(LocationModel{0, 31.2}).dump(), R"({"latitude":0.0,"longitude":31.2})");

    // Every PlacesModel field is optional, so {} decodes and encodes back as {}.
    auto empty = json::decodeText<PlacesModel>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(json::encode(*empty).dump(), "{}");
    // city must be a string.
    EXPECT_FALSE(json::decodeText<PlacesModel>(R"({"city":7})"));
    PlacesModel cityOnly;
    cityOnly.city = "Giza";
    EXPECT_EQ(json::encode(cityOnly).dump(), R"({"city":"Giza"})");
}
