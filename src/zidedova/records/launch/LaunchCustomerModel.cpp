/*
 * Builds customer records for the launch model and defines their JSON coding. The three-argument
 * constructor forwards to the four-argument one. That constructor sets password and token to empty
 * text and leaves customerCif unset.
 */
#include "zidedova/records/launch/LaunchCustomerModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

// Passes empty text as the profile id, so the field is present rather than absent.
LaunchCustomerModel::LaunchCustomerModel(std::optional<std::string> customerName,
                                         std::optional<std::string> customerEmail,
                                         std::optional<std::string> customerMobile)
    : LaunchCustomerModel(std::move(customerName), std::move(customerEmail), std::move(customerMobile), std::string()) {
}

LaunchCustomerModel::LaunchCustomerModel(std::optional<std::string> customerName,
                                         std::optional<std::string> customerEmail,
                                         std::optional<std::string> customerMobile,
                                         std::optional<std::string> customerProfileId)
    : customerName(std::move(customerName)),
      customerEmail(std::move(customerEmail)),
      customerMobile(std::move(customerMobile)),
      customerProfileId(std::move(customerProfileId)),
      password(std::string()),
      token(std::string()) {}

// The coding comes from the header's key table, all seven keys named like their members.
ZIDEDOVA_JSON_DEFINE_RECORD(LaunchCustomerModel)

}  // namespace zidedova
