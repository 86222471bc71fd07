#pragma once
// What delivery needs, kept for the life of the process and fetched on demand:
// the governorate tree (governorates, cities, areas, streets), the flat lists
// of regions, areas and districts, the couriers that can deliver the order and
// the courier the customer chose. Fields are read by the screens directly;
// the operations fill them from the server. Main thread only; every reply and
// completion runs on the main queue.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/addresses/Governorate.h"
#include "zidedova/records/addresses/RegionModel.h"

namespace zidedova {

class ShippingInfo {
public:
    using Couriers = std::vector<std::shared_ptr<Courier>>;
    using Names = std::vector<std::optional<std::string>>;
    using CouriersCompletion = std::function<void(std::optional<Couriers>, std::shared_ptr<RazuzError>)>;
    using NamesCompletion = std::function<void(std::optional<Names>)>;
    using AreasCompletion = std::function<void(std::optional<std::vector<AreaModel>>, std::shared_ptr<RazuzError>)>;
    using DistrictsCompletion =
        std::function<void(std::optional<std::vector<DistrictModel>>, std::shared_ptr<RazuzError>)>;
    // How a failure's message reaches the customer (a toast); the screens'
    // registration installs it.
    using MessagePresenter = std::function<void(const std::string&)>;

    static ShippingInfo& shared();

    // Forgets everything kept for the current merchant and customer; a launch
    // for another merchant or customer calls it.
    void resetCustomerState();

    static void setMessagePresenter(MessagePresenter presenter);

    std::optional<std::vector<std::shared_ptr<Governorate>>> governorate;
    std::optional<Couriers> courier;         // the address form's courier list
    std::optional<Couriers> addressCourier;  // the last courier search's result
    std::shared_ptr<Courier> selectedCourier;
    std::optional<std::vector<RegionModel>> regions;
    std::optional<std::vector<DistrictModel>> districts;
    std::optional<std::vector<AreaModel>> areas;
    std::optional<std::vector<std::shared_ptr<Street>>> street;

    // Couriers for the current cart, without an address or for `address`.
    void getCouriers(CouriersCompletion completion);
    void getCouriers(const std::shared_ptr<AddressList>& address, CouriersCompletion completion);
    // The names of the form's couriers: from the cache when it holds any,
    // else from the server (a failure is shown and completes with nothing).
    void getShippingFees(NamesCompletion completion);
    void getAreas(int64_t regionId, AreasCompletion completion);
    void getDistricts(int64_t areaId, DistrictsCompletion completion);

    // The governorate lookup's address: the server's lookups path with "beId"
    // as a query value; "" when the server address does not make a URL.
    static std::string governoratesURL();
    // The regions lookup's address, with the business entity as a query value.
    static std::string regionsURL();
    // Reply handlers of the two lookups the address form loads: an error is
    // shown, a readable list replaces the cached one, anything else is ignored.
    void handleGovernoratesReply(const std::optional<std::string>& data, const std::shared_ptr<RazuzError>& error);
    void handleRegionsReply(const std::optional<std::string>& data, const std::shared_ptr<RazuzError>& error);

    Names governorateNames() const;
    Names cityNames(const std::optional<std::string>& governorate) const;
    Names areaNames(const std::optional<std::string>& governorate, const std::optional<std::string>& city) const;
    Names streetNames(const std::optional<std::string>& governorate, const std::optional<std::string>& city,
                      const std::optional<std::string>& area) const;
    Names regionNames() const;
    Names areaModelNames() const;
    Names districtNames() const;

    // The parents are untyped (the form keeps them in std::any): a parent that
    // is not a std::shared_ptr of the expected node gives none.
    std::shared_ptr<City> findCity(const std::optional<std::string>& named, const std::any& governorate) const;
    std::shared_ptr<Area> findArea(const std::optional<std::string>& named, const std::any& governorate,
                                   const std::any& city) const;
    std::shared_ptr<Street> findStreet(const std::optional<std::string>& named, const std::any& governorate,
                                       const std::any& city, const std::any& area) const;

private:
    ShippingInfo() = default;
    void searchCouriers(const std::shared_ptr<AddressList>& address, CouriersCompletion completion);
};

}  // namespace zidedova
