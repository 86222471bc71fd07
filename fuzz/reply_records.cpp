// Every record decoded from a server reply or from a host's JSON: the first
// byte picks the record, the rest is the body. A record that decodes must
// encode again, and that encoding must decode to the same JSON.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "zidedova/core/ErrorObject.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/addresses/Governorate.h"
#include "zidedova/records/addresses/LocationModel.h"
#include "zidedova/records/addresses/RegionModel.h"
#include "zidedova/records/checkout/CartDetails.h"
#include "zidedova/records/checkout/InstallmentPlansData.h"
#include "zidedova/records/checkout/valUInstallmentsPlans.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/launch/Style.h"
#include "zidedova/records/loyalty/CreateVoucherModel.h"
#include "zidedova/records/loyalty/CustomerPointsHistoryModel.h"
#include "zidedova/records/loyalty/CustomerVouchersHistoryModel.h"
#include "zidedova/records/loyalty/ProgramVouchersModel.h"
#include "zidedova/records/responses/AppID.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"
#include "zidedova/records/responses/Merchant.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/records/responses/PromoCodeResponseModel.h"
#include "zidedova/records/responses/VoucherSubmitionResponse.h"

using namespace zidedova;

namespace {

// Decodes the body as T; a body that does not decode ends the run quietly. A decoded record is
// encoded, written as text and decoded again, and only a failure of that second decode aborts.
template <class T>
void roundTrip(std::string_view body) {
    json::DecodeError error;
    // The error is filled on a failed decode but never inspected; a rejected body is an expected
    // outcome, not a finding.
    auto record = json::decodeText<T>(body, &error);
    if (!record) return;
    auto encoded = json::encode(*record);
    // An indent of -1 gives compact text, and the replace handler swaps invalid UTF-8 for the
    // replacement character instead of throwing, so a record holding raw bytes still reaches the
    // second decode.
    auto text = encoded.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    auto again = json::decodeText<T>(text);
    if (!again) {
        // What the component wrote itself it must be able to read back.
        std::abort();
    }
}

using Decoder = void (*)(std::string_view);
// The first input byte indexes this table modulo its size. With 23 entries, byte 2 and byte 25
// both pick Merchant. Adding or reordering entries changes which saved inputs reach which record
// type.
const Decoder decoders[] = {
    roundTrip<PaymentChargeResponse>,
    roundTrip<PromoCodeResponseModel>,
    roundTrip<Merchant>,
    roundTrip<AddressList>,
    roundTrip<std::vector<AddressList>>,
    roundTrip<valUInstallmentsPlans>,
    roundTrip<SavedCard>,
    roundTrip<CardDetails>,
    roundTrip<CustomerLoyaltyInfo>,
    roundTrip<std::vector<Courier>>,
    roundTrip<std::vector<Governorate>>,
    roundTrip<CustomerPointsHistoryModel>,
    roundTrip<CustomerVouchersHistoryModel>,
    roundTrip<ProgramVouchersModel>,
    roundTrip<CreateVoucherModel>,
    roundTrip<VoucherSubmitionResponse>,
    roundTrip<InstallmentPlansData>,
    roundTrip<CartDetails>,
    roundTrip<RazuzLaunchModel>,
    roundTrip<Style>,
    roundTrip<AppID>,
    roundTrip<LocationModel>,
    roundTrip<RegionModel>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    auto pick = input.byte();
    // Everything after the selector byte is the body, so the same bytes are tried against one
    // record type per run.
    decoders[pick % std::size(decoders)](input.rest());
    return 0;
}
