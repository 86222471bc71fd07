#pragma once
// The service through which the checkout initialises a payment, validates a
// coupon, charges the customer and asks for a payment's status. Every
// operation is called on the main thread and completes once, on the main
// thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/checkout/valUInstallmentsPlans.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/records/responses/PromoCodeResponseModel.h"

namespace zidedova {

class PreparedRequest;

class PaymentInfo {
public:
    using InitCompletion = std::function<void(std::optional<std::string> text, std::shared_ptr<RazuzError> error)>;
    using PromoCodeCompletion = std::function<void(PromoCodeResponseModel reply, std::shared_ptr<RazuzError> error)>;
    using ChargeCompletion =
        std::function<void(std::shared_ptr<PaymentChargeResponse> reply, std::shared_ptr<RazuzError> error)>;

    static PaymentInfo& shared();

    // Sends only "Content-Type"; the reply is a JSON string, handed over
    // without its quotes.
    void initPayment(std::optional<double> amount, std::optional<std::string> signature, InitCompletion completion);

    // On failure the completion still receives a record, with every field absent.
    void checkPromoCode(std::optional<std::string> coupon, std::optional<std::string> partnerId,
                        std::optional<double> purchaseAmount, PromoCodeCompletion completion);

    // Callers pass attempt 1. A reply that cannot be read is asked for again,
    // the very question first put, while the attempt is below 3.
    void verifyPaymentStatus(std::optional<std::string> orderRefNum, int attempt, ChargeCompletion completion);
    // The status question about one order, built now from the launch state
    // (merchant, signature, customer's token) and the server address: the
    // checkout's own check of an order it charged keeps it and puts it as it
    // stands, once per `askPaymentStatus`, deciding for itself whether to ask again.
    static PreparedRequest paymentStatusQuestion(std::optional<std::string> orderRefNum);
    // Puts `question` once, its request bounded by `timeout` seconds.
    void askPaymentStatus(const PreparedRequest& question, double timeout, ChargeCompletion completion);

    void chargePayment(std::optional<SavedCard> card, int64_t installmentPlanId, bool enable3DS,
                       std::optional<double> amount, std::shared_ptr<AddressList> address, ChargeCompletion completion);

    // Charges a saved card by its token (the empty text when it has none).
    void payWithSelectedCard(const std::optional<SavedCard>& card, std::string cvv, int64_t installmentPlanId,
                             std::optional<double> amount, bool enable3DS, std::shared_ptr<AddressList> address,
                             ChargeCompletion completion);

    // Every other payment method. Each posts its body to the charge path and
    // hands back the decoded charge result.

    // Callers pass attempt 1; an unreadable reply is asked for again, with the
    // body first sent, while the attempt is below 3.
    void payByRefNumber(std::optional<double> amount, std::shared_ptr<AddressList> address, int attempt,
                        ChargeCompletion completion);
    // A request to pay sent to the wallet number, exactly as typed.
    void payByWallet(std::optional<std::string> walletNumber, std::optional<double> amount,
                     std::shared_ptr<AddressList> address, ChargeCompletion completion);
    // The same wallet charge without a wallet number, completed by a QR code.
    void payByWalletQRCode(std::optional<double> amount, std::shared_ptr<AddressList> address,
                           ChargeCompletion completion);
    // Asks the installment lender for its plans; the reply is the lender's plan record.
    using LenderPlansCompletion =
        std::function<void(std::shared_ptr<valUInstallmentsPlans> plans, std::shared_ptr<RazuzError> error)>;
    void fetchValUInstallments(const std::string& valuCustomerCode, std::optional<double> amount,
                               LenderPlansCompletion completion);
    void payByValU(const std::string& valuCustomerCode, std::shared_ptr<valUInstallmentsPlans> installments,
                   std::optional<TenureList> plan, std::optional<std::string> otp, std::optional<double> amount,
                   std::shared_ptr<AddressList> address, ChargeCompletion completion);
    // A card payment into the launch's beneficiary wallet.
    void payWithAVL(const std::optional<SavedCard>& card, std::optional<bool> enable3DS, std::optional<double> amount,
                    std::optional<std::string> senderName, std::optional<std::string> transactionPurpose,
                    std::optional<std::string> beneficiaryName, std::optional<std::string> beneficiaryWalletNumber,
                    ChargeCompletion completion);
    void payWithLoyalty(std::optional<double> amount, std::shared_ptr<AddressList> address,
                        ChargeCompletion completion);
    void payCashOnDelivery(std::optional<double> amount, std::shared_ptr<AddressList> address,
                           ChargeCompletion completion);
    void payWithCashAccount(std::optional<double> amount, std::shared_ptr<AddressList> address,
                            ChargeCompletion completion);

    // Building blocks of every charge operation. A body (a request record
    // made into a dictionary; none completes with the invalid-request error
    // and sends nothing) posted to the server address + `path` with the
    // standard headers, all as they are now:
    static PreparedRequest prepare(std::optional<json::Json> body, const std::string& path);
    // Sends it and decodes the reply as a charge result.
    static void postCharge(std::optional<json::Json> body, const std::string& path, ChargeCompletion completion);
    // Sends `request`, and sends it again as it stands while its reply cannot
    // be read and `attempt` is below 3.
    static void postChargeWithRetry(PreparedRequest request, int attempt, ChargeCompletion completion);
    // 9944 "invalidRequest": a request record that has no dictionary form.
    static std::shared_ptr<RazuzError> invalidRequestError();
    // Whether an error asks for another attempt.
    static bool isRetryable(const std::shared_ptr<RazuzError>& error, int attempt);

    static constexpr const char* initPath = "zidedova-api/api/payments/init";
    static constexpr const char* chargePath = "zidedova-api/api/payments/charge";
    static const std::string& checkPaymentPath();

private:
    PaymentInfo() = default;
};

}  // namespace zidedova
