// Request bodies and their signatures built from texts a host or a customer
// can give (launch merchant and customer, card, wallet, coupon, address) and
// any amount: building, signing and making a dictionary never fail or crash.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzInput.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/requests/AVLParams.h"
#include "zidedova/records/requests/ChargePaymentParamsModel.h"
#include "zidedova/records/requests/InitPaymentParams.h"
#include "zidedova/records/requests/PayByCashOnDeliveryParams.h"
#include "zidedova/records/requests/PayByWalletParams.h"
#include "zidedova/records/requests/PayWithSelectedCardParams.h"
#include "zidedova/records/requests/PromoCodeParams.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/records/requests/VerifyR2PPaymentParams.h"

using namespace zidedova;

namespace {

// The dictionary is discarded; the call only has to return without crashing.
template <class Record>
void dictionary(const Record& record) {
    (void)asDictionary(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    // Each run replaces the merchant and customer on the shared singleton with texts from this
    // input; any other fields of it keep whatever earlier runs left.
    auto& state = SDKInitializeModel::shared();
    state.merchant =
        std::make_shared<LaunchMerchantModel>(input.optionalText(), input.optionalText(), input.optionalText());
    state.customer = std::make_shared<LaunchCustomerModel>(input.optionalText(), input.optionalText(),
                                                           input.optionalText(), input.optionalText());
    double amount = input.number();
    int64_t plan = 0;
    // Eight bytes are packed big-endian; bytes 01 00 00 00 00 00 00 02 give 0x0100000000000002.
    // Shifting in uint64_t avoids signed overflow, and the cast back gives negative ids when the
    // first byte is 0x80 or more.
    for (int i = 0; i < 8; ++i) plan = static_cast<int64_t>((static_cast<uint64_t>(plan) << 8) | input.byte());
    // Infinite and NaN amounts become 0 before any builder sees them; the later signatureAmount
    // call gets a fresh number with no such check.
    if (!std::isfinite(amount)) amount = 0;

    SavedCard card;
    card.cardNumber = input.optionalText();
    card.cardExpiryMonth = input.optionalText();
    card.cardExpiryYear = input.optionalText();
    card.cvv = input.optionalText();
    card.token = input.optionalText();
    auto address = std::make_shared<AddressList>();
    address->address = input.optionalText();
    address->receiverName = input.optionalText();

    // The signature is upper-case hex of a digest, or the host's own.
    auto signature = signChargeRequest(input.text(), amount, {input.text()});
    // With no host signature, the result must be 64 characters, a 32-byte digest at two hex digits
    // each; any other length aborts.
    if (!launchSignature() && signature.size() != 64) std::abort();
    (void)signatureAmount(input.number());
    (void)signatureInstallmentPlanId(plan);

    // One byte chooses among seven builders; byte 10 gives 10 % 7 = 3, ChargePaymentParamsModel.
    // Case 6 builds two cash bodies from the same amount and address.
    switch (input.byte() % 7) {
    case 0:
        dictionary(InitPaymentParams(amount, input.optionalText()));
        break;
    case 1:
        dictionary(PromoCodeParams(input.optionalText(), input.optionalText(), amount));
        break;
    case 2:
        dictionary(VerifyR2PPaymentParams(input.optionalText()));
        break;
    case 3:
        dictionary(ChargePaymentParamsModel(card, plan, input.byte() & 1, amount, address));
        break;
    case 4:
        // Both input.text() calls are arguments of one call, and C++ leaves the order of their
        // evaluation unspecified, so which bytes land in which parameter can differ between
        // compilers.
        dictionary(PayWithSelectedCardParams(input.text(), input.text(), plan, amount, input.byte() & 1, address));
        break;
    case 5:
        dictionary(AVLParams(card, input.byte() & 1, amount, input.optionalText(), input.optionalText(),
                             input.optionalText(), input.optionalText()));
        break;
    case 6:
        dictionary(PayByWalletParams(input.optionalText(), amount, address));
        dictionary(PayByCashOnDeliveryParams(amount, address));
        break;
    }
    return 0;
}
