#pragma once
// The screen on which a customer spends points on a voucher: the points
// summary, then the merchant's offers as tiles. A tile's button buys the offer
// at once; a bought voucher's code shows in a pop-up with a copy button.

#include <memory>
#include <optional>

#include "zidedova/core/ControllerType.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/loyalty/ProgramVouchersModel.h"
#include "zidedova/records/responses/VoucherSubmitionResponse.h"
#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::ui {
class Label;
}

namespace zidedova {

class CreateVoucherController;
class IntrinsicTableView;
class RazuzError;

class CreateVoucherViewController : public BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    void loadView() override;
    void viewDidLoad() override;

    void backButtonAction();
    virtual void setupColors();
    virtual void setupTexts();
    virtual void bindViewModel();
    virtual void registerCells();
    virtual void showCreatedVoucherPopUp(const PmtInfoValDataModel& data);

    // Buys `offer` with the customer's points account.
    void createVoucher(const ProgramVouchersModel& offer);
    void handleVoucherSubmission(const VoucherSubmitionResponse& reply);
    static void handleError(const std::shared_ptr<RazuzError>& error);

    // Made with its own view model on first use.
    const std::shared_ptr<CreateVoucherController>& controller();

    int numberOfSections(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
    double heightForHeaderInSection(ui::TableView& table, int section) override;

    std::weak_ptr<ui::Label> labelHeader;
    std::shared_ptr<ui::View> backgroundView;
    std::weak_ptr<ui::View> headerView;
    std::weak_ptr<IntrinsicTableView> tableView;
    std::optional<ControllerType> controllerType = ControllerType::createVoucher;
    rx::DisposeBag disposeBag;

private:
    std::shared_ptr<CreateVoucherController> controller_;
    // The offer of the purchase on its way: the pop-up words the voucher's value as it does.
    std::optional<ProgramVouchersModel> offerBought_;
};

}  // namespace zidedova
