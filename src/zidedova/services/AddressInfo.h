#pragma once
// Keeps the customer's address book on the server: list, add or update,
// delete. Called and completing on the main thread.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

class AddressList;

class AddressInfo {
public:
    using ListCompletion =
        std::function<void(std::optional<std::vector<std::shared_ptr<AddressList>>>, std::shared_ptr<RazuzError>)>;
    using AddressCompletion = std::function<void(std::shared_ptr<AddressList>, std::shared_ptr<RazuzError>)>;
    using DeleteCompletion = std::function<void(std::optional<json::Json>, std::shared_ptr<RazuzError>)>;

    static AddressInfo& shared();

    void getAddresses(ListCompletion completion);

    // `governorate`, `city`, `area` and `street` hold the picked
    // std::shared_ptr<Governorate>, <City>, <Area> and <Street>. An address id
    // of 0 or more updates that address (PUT); none or a negative one adds a
    // new address (POST).
    void addAddress(const std::any& governorate, const std::any& city, const std::any& area, const std::any& street,
                    const std::optional<std::string>& building, const std::optional<std::string>& floor,
                    const std::optional<std::string>& apartment, const std::optional<std::string>& landmark,
                    std::optional<std::string> receiverName, std::optional<std::string> receiverMobile,
                    bool isDefaultAddress, std::optional<std::string> addressTypeCode,
                    std::optional<std::string> addressTypeId, std::optional<int64_t> addressId,
                    AddressCompletion completion);

    // A successful delete completes with no value and no error.
    void deleteAddress(int64_t id, DeleteCompletion completion);

private:
    AddressInfo() = default;
};

}  // namespace zidedova
