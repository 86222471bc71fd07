#pragma once
// The last screen of a checkout: the outcome of the payment, a check of a
// wallet request-to-pay, and done (or back), which hands the outcome to the
// host and closes the component.
//
// The presenter makes it from the storyboard "Merchant" (identifier
// "PaymentReceiptViewController"), sets `controller().viewModel->
// paymentChargeResponse` or `->failedTransactionError` before the view loads,
// and presents it.

#include <memory>

#include "zidedova/checkout/receipt/PaymentReceiptController.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::ui {
class Button;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class PaymentReceiptViewController : public BaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    std::weak_ptr<ui::Button> doneButton;
    std::weak_ptr<ui::Button> verifyButton;  // shown only for wallet request-to-pay
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::Button> backBtn;
    std::weak_ptr<ui::TableView> tableView;
    rx::DisposeBag disposeBag;

    // Made on first use with a fresh view model.
    PaymentReceiptController& controller();

    void viewDidLoad() override;

    virtual void registerCells();
    virtual void bindViewModel();
    void backButtonAction();
    void doneButtonAction();
    void verifyButtonAction();

    int numberOfSections(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
    double heightForHeaderInSection(ui::TableView& table, int section) override;

private:
    void handleVerification(const PaymentReceiptViewModel::ChargeReply& reply);
    // Shown for a wallet request-to-pay that is not verified yet.
    void showVerifyButton();
    void finish();

    std::shared_ptr<PaymentReceiptController> controller_;
};

}  // namespace zidedova
