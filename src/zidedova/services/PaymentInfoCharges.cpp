// The charge operations of PaymentInfo for every payment method besides the
// cards, and the lender's plan inquiry.

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/PreparedRequest.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/records/requests/AVLParams.h"
#include "zidedova/records/requests/PayByCashAccountParams.h"
#include "zidedova/records/requests/PayByCashOnDeliveryParams.h"
#include "zidedova/records/requests/PayByLoyaltyParams.h"
#include "zidedova/records/requests/PayByRefNumberParameters.h"
#include "zidedova/records/requests/PayByValUParams.h"
#include "zidedova/records/requests/PayByWalletParams.h"
#include "zidedova/records/requests/ValUInstallmentsParams.h"
#include "zidedova/services/PaymentInfo.h"

namespace zidedova {

// The only charge in this file that can repeat: the caller passes attempt 1, and
// postChargeWithRetry resends the one prepared request while replies cannot be read and attempt
// stays below 3. The other charges here send once through postCharge, and an unreadable reply
// reaches their completion as an error.
void PaymentInfo::payByRefNumber(std::optional<double> amount, std::shared_ptr<AddressList> address, int attempt,
                                 ChargeCompletion completion) {
    // Built once: every attempt sends the order, amount and signature of the first.
    postChargeWithRetry(prepare(asDictionary(PayByRefNumberParameters(amount, address)), chargePath), attempt,
                        std::move(completion));
}

// The wallet number goes into the record as given, with no trimming or checking here; a single
// send.
void PaymentInfo::payByWallet(std::optional<std::string> walletNumber, std::optional<double> amount,
                              std::shared_ptr<AddressList> address, ChargeCompletion completion) {
    postCharge(asDictionary(PayByWalletParams(std::move(walletNumber), amount, address)), chargePath,
               std::move(completion));
}

// Differs from payByWallet only in passing no wallet number to the same record type.
void PaymentInfo::payByWalletQRCode(std::optional<double> amount, std::shared_ptr<AddressList> address,
                                    ChargeCompletion completion) {
    postCharge(asDictionary(PayByWalletParams(std::nullopt, amount, address)), chargePath, std::move(completion));
}

void PaymentInfo::fetchValUInstallments(const std::string& valuCustomerCode, std::optional<double> amount,
                                        LenderPlansCompletion completion) {
    auto body = asDictionary(ValUInstallmentsParams(valuCustomerCode, amount));
    // Unlike the charges, this checks the body first: a record with no dictionary form completes
    // with the invalid-request error on the main queue, never inline, so the completion still runs
    // after this call has returned.
    if (!body) {
        runOnMainQueue([completion = std::move(completion)] { completion(nullptr, invalidRequestError()); });
        return;
    }
    // Posted to the server address plus the charge path, with the standard headers and the fifth
    // argument false; the reply is decoded as the lender's plan record instead of a charge result.
    BaseApiManager::request(
        RazuzSDKConfigurationManager::shared().getServerAddress() + chargePath, net::HTTPMethod::post, std::move(body),
        APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            auto reply = ApiManager::decodeReply<valUInstallmentsPlans>(dictionary, data, std::move(error));
            // Tests the record rather than the error: with no record, decodeReply's error is
            // passed on; a present record is handed over with a null error, even if an error came
            // with it.
            if (!reply.record) {
                completion(nullptr, std::move(reply.error));
                return;
            }
            completion(std::make_shared<valUInstallmentsPlans>(std::move(*reply.record)), nullptr);
        });
}

// The chosen tenure, a plan record such as fetchValUInstallments returns, and the one-time code
// all go into one charge body, sent once.
void PaymentInfo::payByValU(const std::string& valuCustomerCode, std::shared_ptr<valUInstallmentsPlans> installments,
                            std::optional<TenureList> plan, std::optional<std::string> otp,
                            std::optional<double> amount, std::shared_ptr<AddressList> address,
                            ChargeCompletion completion) {
    postCharge(asDictionary(PayByValUParams(valuCustomerCode, installments, plan, std::move(otp), amount, address)),
               chargePath, std::move(completion));
}

// Takes no address: the sender, purpose, beneficiary's name and wallet number travel in the body
// instead, and the optional 3-D Secure flag is passed through unresolved.
void PaymentInfo::payWithAVL(const std::optional<SavedCard>& card, std::optional<bool> enable3DS,
                             std::optional<double> amount, std::optional<std::string> senderName,
                             std::optional<std::string> transactionPurpose, std::optional<std::string> beneficiaryName,
                             std::optional<std::string> beneficiaryWalletNumber, ChargeCompletion completion) {
    postCharge(asDictionary(AVLParams(card, enable3DS, amount, std::move(senderName), std::move(transactionPurpose),
                                      std::move(beneficiaryName), std::move(beneficiaryWalletNumber))),
               chargePath, std::move(completion));
}

// Built from amount and address only, in this method's own record type, and sent once through
// postCharge; the next two methods differ only in the record.
void PaymentInfo::payWithLoyalty(std::optional<double> amount, std::shared_ptr<AddressList> address,
                                 ChargeCompletion completion) {
    postCharge(asDictionary(PayByLoyaltyParams(amount, address)), chargePath, std::move(completion));
}

// The same shape as payWithLoyalty, with the cash-on-delivery record.
void PaymentInfo::payCashOnDelivery(std::optional<double> amount, std::shared_ptr<AddressList> address,
                                    ChargeCompletion completion) {
    postCharge(asDictionary(PayByCashOnDeliveryParams(amount, address)), chargePath, std::move(completion));
}

// The same shape again, with the cash-account record.
void PaymentInfo::payWithCashAccount(std::optional<double> amount, std::shared_ptr<AddressList> address,
                                     ChargeCompletion completion) {
    postCharge(asDictionary(PayByCashAccountParams(amount, address)), chargePath, std::move(completion));
}

}  // namespace zidedova
