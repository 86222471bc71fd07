/*
 * Runs the receipt screen: it registers the table's cells, binds the table to the controller's
 * view model and rebuilds sections whenever the outcome changes. On load it first asks the
 * platform to confirm a pending failure, then builds the sections and shows the verify button for
 * wallet charges. A verify tap asks the server by the order's reference. The reply reaches
 * handleVerification on the main scheduler, which may decide the launch outcome, then sets
 * r2pVerified and rebuilds. Back and Done both go through finish. The table callbacks read the
 * view model's current section list.
 */
#include "zidedova/checkout/receipt/PaymentReceiptViewController.h"

#include <any>
#include <typeinfo>

#include "zidedova/core/FailureText.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/services/PaymentStatusAnswer.h"
#include "zidedova/ui-kit/ChoosePaymentMethodHeader.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

constexpr double kButtonCornerRadius = 15;
// Each name is registered as both the nib and the reuse identifier. It must equal the
// cellIdentifier the controller returns for that row type and the nib name the cell's layout is
// registered under.
constexpr const char* kReceiptCells[] = {"TextOnlyTableViewCell", "PaymentBreakUpTableViewCell",
                                         "OrderNumberTableViewCell", "QRCodeTableViewCell"};

std::optional<ui::Color> primaryColor() {
    const auto& style = SDKInitializeModel::shared().style;
    return style ? std::optional<ui::Color>(style->primaryColor()) : std::nullopt;
}

}  // namespace

// Created on the first call, so a presenter that sets view model fields before the view loads
// shares one controller and one view model with the screen.
PaymentReceiptController& PaymentReceiptViewController::controller() {
    if (!controller_) {
        controller_ = std::make_shared<PaymentReceiptController>(std::make_shared<PaymentReceiptViewModel>());
    }
    return *controller_;
}

void PaymentReceiptViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    registerCells();
    bindViewModel();
    // Callbacks hold the screen weakly, so a screen that has been closed ignores a late platform
    // answer.
    std::weak_ptr<PaymentReceiptViewController> weakSelf =
        std::static_pointer_cast<PaymentReceiptViewController>(shared_from_this());
    // Called before the first buildSections because it sets confirming before asking; the first
    // build then shows the being-confirmed sections. Its callback rebuilds with the outcome the
    // platform decided.
    controller().viewModel->confirmWithPlatform([weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->showVerifyButton();
        self->controller().buildSections();
    });
    controller().buildSections();
    showVerifyButton();
    if (auto button = doneButton.lock()) {
        button->layer().cornerRadius = kButtonCornerRadius;
        button->setBackgroundColor(primaryColor());
    }
    if (auto label = labelHeader.lock()) label->setTextColor(primaryColor());
    setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::light);
}

// Hidden for any method other than wallet, and styled only when shown. It does not read
// r2pVerified; handleVerification hides the button itself once the payment is verified.
void PaymentReceiptViewController::showVerifyButton() {
    const auto& result = controller().viewModel->paymentChargeResponse;
    const bool walletRequestToPay = result && result->paymentMethod == rawValue(PaymentMethod::mWallet);
    if (auto button = verifyButton.lock()) {
        button->setHidden(!walletRequestToPay);
        if (walletRequestToPay) {
            button->layer().cornerRadius = kButtonCornerRadius;
            button->setBackgroundColor(primaryColor());
        }
    }
}

void PaymentReceiptViewController::registerCells() {
    auto table = tableView.lock();
    // Without a table nothing is registered, and no data source or delegate is set.
    if (!table) return;
    for (const char* name : kReceiptCells) table->registerNib(ui::Nib(name), name);
    table->setSectionHeaderHeight(ui::automaticDimension);
    table->setEstimatedSectionHeaderHeight(70);
    auto self = std::static_pointer_cast<PaymentReceiptViewController>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
}

void PaymentReceiptViewController::bindViewModel() {
    std::weak_ptr<PaymentReceiptViewController> weakSelf =
        std::static_pointer_cast<PaymentReceiptViewController>(shared_from_this());
    auto& viewModel = *controller().viewModel;
    // Every new section list reloads the whole table.
    viewModel.sectionViewModels.bind([weakSelf](const auto&) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto table = self->tableView.lock()) table->reloadData();
    });
    bindLoading(viewModel);
    // A check that failed is no outcome of the payment: the person may check
    // again, and the host hears the outcome when the person is done.
    rx::disposed(viewModel.error.observeOn(rx::MainScheduler::instance())
                     .subscribe([](const std::shared_ptr<RazuzError>& error) { showToast(failureText(error)); }),
                 disposeBag);
    // Replies are moved to the main scheduler before handleVerification touches any views.
    rx::disposed(viewModel.verifyR2P.observeOn(rx::MainScheduler::instance())
                     .subscribe([weakSelf](const PaymentReceiptViewModel::ChargeReply& reply) {
                         if (auto self = weakSelf.lock()) self->handleVerification(reply);
                     }),
                 disposeBag);
}

void PaymentReceiptViewController::handleVerification(const PaymentReceiptViewModel::ChargeReply& reply) {
    // Only the platform's record of this receipt's order as paid, for what
    // was charged, confirms it: a request still waiting for the customer is
    // not, and a record of another amount is read as the checkout reads it.
    auto& viewModel = *controller().viewModel;
    const auto& result = viewModel.paymentChargeResponse;
    const std::optional<std::string> order = result ? result->merchantRefNumber : std::nullopt;
    const auto charged = viewModel.outcome->chargedAmount();
    // The reply is weighed against the order's merchant reference and the amount the outcome says
    // was charged. Only paid, anotherAmount and everything else are told apart below.
    const auto status = paymentStatusOf(reply, nullptr, order, charged);
    const bool verified = status == PaymentStatus::paid;
    if (verified) {
        viewModel.verifiedPayment = reply;
        // Done hands the host the platform's record of the paid order.
        viewModel.outcome->decide(reply);
    } else if (status == PaymentStatus::anotherAmount) {
        // Done hands the host 115 naming both amounts; the person reads that
        // the outcome is not known and not to pay again.
        auto unknown = anotherAmountError(*reply->paymentAmount, *charged);
        showToast(failureText(unknown));
        viewModel.outcome->decide(std::move(unknown));
    } else {
        // Not paid yet (the request still waits for the customer, or the
        // answer is no paid record of this order): the person is told so,
        // and what to do, rather than seeing nothing change.
        showToast(Localized::string("verify_r2p_not_paid_yet"));
    }
    // The button stays for another try unless the payment is verified, and a reply that is not
    // paid resets r2pVerified to false. The rebuild then swaps the wallet notice, and on success
    // drops the QR section and the wallet message.
    if (auto button = verifyButton.lock()) button->setHidden(verified);
    controller().r2pVerified = verified;
    controller().buildSections();
}

void PaymentReceiptViewController::verifyButtonAction() {
    const auto& result = controller().viewModel->paymentChargeResponse;
    // The platform is asked by the order's reference: the payment's own
    // reference number may name another order.
    if (!result || !result->merchantRefNumber) return;
    controller().viewModel->verifyR2PPayment(result->merchantRefNumber);
}

void PaymentReceiptViewController::backButtonAction() { finish(); }

void PaymentReceiptViewController::doneButtonAction() { finish(); }

// Both Back and Done end here. Applied loyalty discounts are forgotten, the outcome is finished
// with whatever was decided, then the launch's base controller is dismissed if it still exists.
void PaymentReceiptViewController::finish() {
    const auto& viewModel = *controller().viewModel;
    LoyaltyInfo::shared().forgetAppliedDiscounts();
    viewModel.outcome->finish();
    if (auto base = LaunchChannels::shared().baseController.lock()) base->dismiss(true);
}

int PaymentReceiptViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(controller().viewModel->sectionViewModels.value().size());
}

int PaymentReceiptViewController::numberOfRowsInSection(ui::TableView&, int section) {
    return rowCount(controller().viewModel->sectionViewModels.value(), section);
}

std::shared_ptr<ui::TableViewCell> PaymentReceiptViewController::cellForRowAt(ui::TableView& table,
                                                                              const ui::IndexPath& indexPath) {
    auto row = rowAt(controller().viewModel->sectionViewModels.value(), indexPath);
    return configuredCell(table, indexPath, row, controller().cellIdentifier(row));
}

double PaymentReceiptViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::automaticDimension;
}

// Out-of-range indexes give no header. Only a textOnly section with isEnable set gets one; in the
// built receipt that is the order-number section.
std::shared_ptr<ui::View> PaymentReceiptViewController::viewForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller().viewModel->sectionViewModels.value();
    if (section < 0 || section >= static_cast<int>(sections.size())) return nullptr;
    const auto& model = sections[section];
    if (!model->isEnable || model->sectionType != SectionType::textOnly) return nullptr;
    return ChoosePaymentMethodHeader::loadFromNib(model);
}

// Uses the same bounds check as viewForHeaderInSection. Returns the section's own height even when
// it has no header view, which is 0 for sections built with section()'s defaults.
double PaymentReceiptViewController::heightForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller().viewModel->sectionViewModels.value();
    if (section < 0 || section >= static_cast<int>(sections.size())) return 0;
    return sections[section]->sectionHeight;
}

}  // namespace zidedova
