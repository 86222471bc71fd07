#pragma once
// Turns the checkout's state into the table the customer sees: delivery
// address, courier and scheduled time; the payment methods with the rows the
// chosen one needs (wallet options, mobile number, card entry, installment
// plans); points, voucher and beneficiary-wallet sections; the fee and total
// lines. Each build publishes a whole new section list on the view model's
// `sectionViewModels`. Rows report taps and entries through the closures
// below, which the screen sets; a closure left empty makes its tap do nothing.
//
// The controller is also the table's data source and delegate: it dequeues
// each row's cell by `cellIdentifier(for:)`, gives the sections their headers
// and the rows their heights, and hands a row tap to a pressible row model.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zidedova/checkout/payment-details/AVLFieldsCell.h"
#include "zidedova/checkout/payment-details/CreditCardTableCellViewModel.h"
#include "zidedova/checkout/payment-details/PaymentDetailsViewModel.h"
#include "zidedova/checkout/payment-details/PointsRows.h"
#include "zidedova/checkout/payment-details/VoucherRows.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/responses/PaymentMethods.h"
#include "zidedova/ui-kit/TextInputTableViewCell.h"

namespace zidedova {

class PaymentDetailsController : public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public std::enable_shared_from_this<PaymentDetailsController> {
public:
    static std::shared_ptr<PaymentDetailsController> create(std::shared_ptr<PaymentDetailsViewModel> viewModel);

    const std::shared_ptr<PaymentDetailsViewModel> viewModel;

    // ---- Set by the screen ----
    std::function<void()> goBack;
    // The customer chose a method (also called by a build that picks the card
    // method for the customer); the screen records it and rebuilds.
    std::function<void(const std::shared_ptr<PaymentMethods>&)> didSelectPaymentMethod;
    std::function<void(const std::shared_ptr<PaymentMethods>&)> shouldLinkDidaveCard;
    std::function<void()> goToLinkDidaveCardView;
    // The card method was tapped while cards are paid by saved-card token.
    std::function<void()> cardOptionsSelected;
    std::function<void(bool)> toggleRedeemPointsAction;
    std::function<void(const std::string&)> validateCouponAction;  // the code as typed
    std::function<void(const std::string&)> validateEnteredLoyaltyValue;
    std::function<void()> removeVoucherAction;
    std::function<void()> getValUInstallmentsList;
    std::function<void()> didSelectChangeAddress;

    // ---- The rows of the last build ----
    std::shared_ptr<AddVoucherCellViewModel> addVoucherCellViewModel;
    std::shared_ptr<VoucherAppliedCellViewModel> voucherAppliedCellViewModel;
    std::shared_ptr<PointsToRedeemCellViewModel> pointsToRedeemCellViewModel;
    std::shared_ptr<AVLFieldsCellViewModel> avlFieldsCellViewModel;
    std::shared_ptr<TextInputCellViewModel> mobileNumberRowVM;  // the wallet's mobile number
    std::shared_ptr<TextInputCellViewModel> valuCustomerCodeRowVM;
    std::shared_ptr<CreditCardTableCellViewModel> creditCardNumberRowVM;  // made once, shown by every build

    // The method codes that get a row, in this order.
    const std::vector<std::string> handledPaymentMethods{"DirIvUvado", "PayUsingCC", "MWALLET"};

    // Builds every section and publishes them in one assignment.
    void buildSections();

    // The class name of the cell that shows `row`; an unexpected row type is a
    // programming error (asserts in debug builds; prints one line and gives
    // the empty text in release builds, and the row shows nothing).
    std::string cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;

    // The money value of the points the customer redeemed, when any: the
    // discount that clearing a voucher for points must leave in place.
    static double redeemedPointsDiscount();

    // ---- Table data source and delegate ----
    int numberOfSections(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRowAt(ui::TableView&, const ui::IndexPath&) override { return false; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
    double heightForHeaderInSection(ui::TableView& table, int section) override;
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // The layout files of every row and header this table shows, under their own names.
    static void registerCells(ui::TableView& table);

private:
    explicit PaymentDetailsController(std::shared_ptr<PaymentDetailsViewModel> viewModel);

    std::vector<std::shared_ptr<RowViewModel>> paymentMethodRows();
    std::vector<std::shared_ptr<RowViewModel>> walletOptionRows();
    std::vector<std::shared_ptr<RowViewModel>> mobileNumberRows();
    std::vector<std::shared_ptr<RowViewModel>> redeemPointsRows();
    std::vector<std::shared_ptr<RowViewModel>> addVoucherRows();
    std::vector<std::shared_ptr<RowViewModel>> voucherAppliedRows();
    std::vector<std::shared_ptr<RowViewModel>> avlFieldsRows();
    std::vector<std::shared_ptr<RowViewModel>> paymentBreakupRows();

    std::shared_ptr<SectionViewModel> section(size_t index) const;
    std::shared_ptr<RowViewModel> row(const ui::IndexPath& indexPath) const;
};

}  // namespace zidedova
