/*
 * Builds the receipt's list of sections from the view model's state and names the cell for each
 * row. buildSections picks one of three layouts: a being-confirmed notice, a failure notice, or
 * the paid receipt. The paid receipt has amounts, the order number and a payment-method message,
 * plus a QR section for an unverified wallet charge that has a code. The private builders read the
 * charge reply, the launch merchant, the launch style and the configured language, and return rows
 * that section() wraps. Nothing is shown until the whole list is set on the view model at the end.
 */
#include "zidedova/checkout/receipt/PaymentReceiptController.h"

#include <typeinfo>

#include "zidedova/checkout/receipt/OrderNumberTableViewCell.h"
#include "zidedova/checkout/rows/PaymentBreakupRows.h"
#include "zidedova/checkout/rows/QRCodeTableViewCell.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SectionViewModel.h"
#include "zidedova/ui-kit/TextOnlyTableViewCell.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

namespace {

// Colour of the failure rows and of the unverified wallet notice.
constexpr ui::Color kRed = ui::Color::rgba(1, 0, 0);

using Rows = std::vector<std::shared_ptr<RowViewModel>>;

// Wraps rows as a text-only section. By default it has no header (isEnable false) and a header
// height of zero, which are the values viewForHeaderInSection and heightForHeaderInSection read.
std::shared_ptr<SectionViewModel> section(Rows rows, bool isEnable = false, float sectionHeight = 0) {
    return std::make_shared<SectionViewModel>(std::move(rows), isEnable, sectionHeight, std::nullopt,
                                              SectionType::textOnly, nullptr);
}

// Text rows are centred by default; only the receipt message asks for left.
std::shared_ptr<RowViewModel> textRow(std::string text, ui::Color color,
                                      ui::TextAlignment alignment = ui::TextAlignment::center) {
    return std::make_shared<TextOnlyCellViewModel>(std::move(text), color, std::nullopt, alignment);
}

// The client's name from the launch style, made displayable. It is empty when the launch gave no
// style, so the thank-you and order-number texts then get an empty name.
std::string clientName() {
    const auto& style = SDKInitializeModel::shared().style;
    return style ? displayableText(style->clientName()) : std::string();
}

// Returned as a one-row list so it can go straight into section().
Rows thankYouRow(ui::Color color) {
    return {textRow(Localized::withName("thank_you_for_choosing_us", clientName()), color)};
}

}  // namespace

// Example: a wallet charge not yet verified, with a QR code, gives six sections: red verify
// notice, thank-you, amounts, order number, receipt message, QR. Once verified it gives five, with
// the success notice first and no QR. Confirming and failed each give two and return early.
void PaymentReceiptController::buildSections() {
    std::vector<std::shared_ptr<SectionViewModel>> sections;
    // Not a failure until the platform says so.
    if (viewModel->confirming) {
        sections.push_back(section(thankYouRow(ui::Color::black())));
        sections.push_back(section({textRow(Localized::string("payment_being_confirmed_title"), ui::Color::black()),
                                    textRow(Localized::string("payment_being_confirmed"), ui::Color::black())}));
        viewModel->sectionViewModels.setValue(std::move(sections));
        return;
    }
    if (viewModel->failedTransactionError) {
        // A failure that is not awaiting confirmation shows in red, with no amounts or order
        // number.
        sections.push_back(section(thankYouRow(kRed)));
        sections.push_back(section(failedTransactionRow()));
        viewModel->sectionViewModels.setValue(std::move(sections));
        return;
    }
    const auto& result = viewModel->paymentChargeResponse;
    // The wallet notice goes first, above the thank-you. Its wording and colour follow
    // r2pVerified, which handleVerification sets before it rebuilds.
    if (result && result->paymentMethod == rawValue(PaymentMethod::mWallet)) {
        sections.push_back(r2pVerified
                               ? section({textRow(Localized::string("verify_r2p_payment_success"), affirmationColor())})
                               : section({textRow(Localized::string("verify_r2p_payment"), kRed)}));
    }
    sections.push_back(section(thankYouRow(affirmationColor())));
    sections.push_back(section(amountRows()));
    // The only section built with a header: isEnable is true and the header height is 20, so the
    // order number sits under a ChoosePaymentMethodHeader.
    sections.push_back(section(orderNumberRow(), true, 20));
    sections.push_back(section(receiptMessageRow()));
    // Once verified there is nothing left to scan either.
    if (result && result->walletQr && !r2pVerified) sections.push_back(qrCodeSection());
    viewModel->sectionViewModels.setValue(std::move(sections));
}

// One red heading row, then the failure text as a second row, but only when failureText returns a
// non-empty string. With no error at all the heading key is "Failed Transaction".
std::vector<std::shared_ptr<RowViewModel>> PaymentReceiptController::failedTransactionRow() const {
    const auto& error = viewModel->failedTransactionError;
    auto message = failureText(error);
    // A payment that may have gone through is not called failed.
    const bool unknown = error && error->errorCode == rawValue(ErrorCode::paymentOutcomeUnknown);
    // The heading on a line of its own, the words under it: run together, they read as one sentence.
    Rows rows{textRow(Localized::string(unknown ? "payment_outcome_unknown_title" : "Failed Transaction"), kRed)};
    if (!message.empty()) rows.push_back(textRow(std::move(message), kRed));
    return rows;
}

// Rows in order: branch and service type when the merchant gives them, then the order amount and
// the fee matching the service type. Taxes and the Razuz fee follow only when above zero, then the
// redeemed discount when above zero, then the bold total. Example: delivery, order 10, shipping 2,
// taxes 0, fees 0.5, discount 1, payment 11.5 gives order 10, delivery 2, fees 0.5, redeemed 1,
// total 11.5.
std::vector<std::shared_ptr<RowViewModel>> PaymentReceiptController::amountRows() const {
    // One fixed background for every breakup row, parsed from a hex string.
    const auto background = ui::colorWithHexString("ff5100");
    const auto& result = viewModel->paymentChargeResponse;
    // Reads an optional amount through a pointer-to-member, so every line shares the same
    // fallback: 0 for a missing reply or a missing value.
    auto amount = [&](std::optional<double> PaymentChargeResponse::*field) {
        return result ? ((*result).*field).value_or(0) : 0.0;
    };
    const auto& merchant = SDKInitializeModel::shared().merchant;
    const std::optional<std::string> serviceType = merchant ? merchant->serviceType : std::nullopt;
    // By its text: an optional code compared here made GCC's optimiser see a read of an unset value.
    auto serves = [&](ServiceTypeCode code) { return serviceType && *serviceType == rawValue(code); };

    Rows rows;
    auto line = [&](const char* key, double price, bool isBold = false) {
        rows.push_back(
            std::make_shared<PaymentBreakupCellViewModel>(Localized::string(key), price, isBold, background));
    };
    if (merchant && merchant->branch) {
        rows.push_back(std::make_shared<PaymentBreakupCellViewModel>(Localized::string("branch"), merchant->branch,
                                                                     false, background));
    }
    if (serviceType) {
        rows.push_back(std::make_shared<PaymentBreakupCellViewModel>(Localized::string("serviceType"),
                                                                     serviceTypeText(*serviceType), false, background));
    }
    line("order_amount", amount(&PaymentChargeResponse::orderAmount));
    // The delivery and pickup fee lines show even at 0, unlike taxes and fees below. With no
    // service type neither appears.
    if (serves(ServiceTypeCode::delivery)) {
        line("deliveryFees", amount(&PaymentChargeResponse::shippingFees));
    }
    // Pickup and dine-in share the pickup fee line.
    if (serves(ServiceTypeCode::pickup) || serves(ServiceTypeCode::dineIn)) {
        line("pickUpFees", amount(&PaymentChargeResponse::branchServiceFees));
    }
    if (const double taxes = amount(&PaymentChargeResponse::taxes); taxes > 0) line("tax", taxes);
    if (const double fees = amount(&PaymentChargeResponse::razuzFees); fees > 0) line("Razuz Fees", fees);
    // Worded as on the checkout, so that the lines add up to the total paid.
    if (viewModel->discount > 0) line("redeemed", viewModel->discount);
    // The total is the reply's paymentAmount, not the sum of the lines above.
    line("total", amount(&PaymentChargeResponse::paymentAmount), true);
    return rows;
}

// The value is the reply's reference number, or empty without a reply. An unset app language
// counts as English, and only English passes true to withName.
std::vector<std::shared_ptr<RowViewModel>> PaymentReceiptController::orderNumberRow() const {
    const auto& result = viewModel->paymentChargeResponse;
    auto value = result ? displayableText(result->referenceNumber.value_or("")) : std::string();
    const auto& configured = RazuzSDKConfigurationManager::shared().appLanguage;
    const std::string language = configured.value_or(std::string(AppLanguage::English));
    auto title = Localized::withName("order_number", clientName(), language == AppLanguage::English);
    return {std::make_shared<OrderCellViewModel>(std::move(title), std::move(value))};
}

std::vector<std::shared_ptr<RowViewModel>> PaymentReceiptController::receiptMessageRow() const {
    const auto& result = viewModel->paymentChargeResponse;
    const std::string method = result ? result->paymentMethod.value_or("") : std::string();
    std::string message;
    const auto code = fromRawValue<PaymentMethod>(method);
    // A card charge answers with "CARD", the code its body sent.
    if (code == PaymentMethod::card || code == PaymentMethod::selectedCard) {
        message = Localized::format("pay_using_cc_receipt_message", {});
    } else if (code == PaymentMethod::dirIvUvado) {
        // A missing expiration time is formatted as 0.
        auto expiry = formatDate(result->expirationTime.value_or(0), "dd/MM/yyyy");
        message = Localized::format("payment_receipt_info_razuz_pay", {expiry});
    } else if (code == PaymentMethod::mWallet && !r2pVerified) {
        // Once verified there is nothing left to approve, and no button to tap.
        message = Localized::format("pay_using_wallet_receipt_message", {});
    }
    // Always exactly one left-aligned black row, even when the message stayed empty, as for an
    // unlisted method or a verified wallet charge.
    return {textRow(std::move(message), ui::Color::black(), ui::TextAlignment::left)};
}

// Unlike section(), the section type is left unset, so viewForHeaderInSection never gives this
// section a header. The row carries the reply's walletQr and the scan prompt.
std::shared_ptr<SectionViewModel> PaymentReceiptController::qrCodeSection() const {
    const auto& result = viewModel->paymentChargeResponse;
    auto row = std::make_shared<QRCodeCellViewModel>(result ? result->walletQr : std::nullopt,
                                                     Localized::string("scan_qr_code_to_pay"));
    return std::make_shared<SectionViewModel>(Rows{row}, false, 0, std::nullopt, std::nullopt, nullptr);
}

// Tests the row's dynamic type in order. A row of none of the four types is reported and gets an
// empty identifier.
std::string PaymentReceiptController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    if (std::dynamic_pointer_cast<TextOnlyCellViewModel>(row)) return TextOnlyTableViewCell::cellIdentifier();
    if (std::dynamic_pointer_cast<PaymentBreakupCellViewModel>(row)) {
        return PaymentBreakUpTableViewCell::cellIdentifier();
    }
    if (std::dynamic_pointer_cast<OrderCellViewModel>(row)) return OrderNumberTableViewCell::cellIdentifier();
    if (std::dynamic_pointer_cast<QRCodeCellViewModel>(row)) return QRCodeTableViewCell::cellIdentifier();
    reportUnexpectedViewModelType(row.get());
    return {};
}

}  // namespace zidedova
