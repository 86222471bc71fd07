#pragma once
// The customer's loyalty standing: the points balance and its money value,
// the cash balance, and the points and voucher history behind two tabs,
// loaded page by page as rows come near. A button opens voucher creation.

#include <memory>
#include <vector>

#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"
#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::ui {
class Button;
class Control;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class LoyaltyViewModel;

class MyPointsNewViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::TableViewDataSourcePrefetching {
public:
    void loadView() override;
    void viewDidLoad() override;
    // Back from the voucher screen (which covers this one) the summary shows
    // the points as they are now.
    void viewWillAppear(bool animated) override;

    void backBtnAction();
    void createVoucherButtonAction();
    // The action of both tabs; the points tab has tag 1.
    void selectTabAction(ui::Control& sender);

    // Made on first use, kept for the life of the screen.
    const std::shared_ptr<LoyaltyViewModel>& viewModel();

    virtual void setupCashBalance();
    virtual void setupTotalPoints();
    virtual void setupHistoryTabs();
    virtual void bindViewModel();
    virtual void openCreateVoucher();

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void prefetchRowsAt(ui::TableView& table, const std::vector<ui::IndexPath>& indexPaths) override;

    std::weak_ptr<ui::Label> cashBalanceTitle;
    std::weak_ptr<ui::Label> didaveCashBalanceAmount;
    std::weak_ptr<ui::Label> totalPointsLabel;
    std::weak_ptr<ui::View> totalPointsBaseView;
    std::weak_ptr<ui::TableView> tableView;
    std::weak_ptr<ui::View> tableViewButtonsBaseView;
    std::weak_ptr<ui::Button> vouchersHistoryTabButton;
    std::weak_ptr<ui::Button> pointsHistoryTabButton;
    std::weak_ptr<ui::Button> pointsHistoryBtnAction;
    std::weak_ptr<ui::Label> pointsLabel;
    std::weak_ptr<ui::Label> headerDescriptionLabel;
    std::weak_ptr<ui::Label> userMonetaryValueLabel;
    std::weak_ptr<ui::Label> userTotalPointsLabel;
    std::weak_ptr<ui::Button> createVoucherButton;
    std::weak_ptr<ui::View> cashBalanceBaseView;

private:
    bool hasAppeared_ = false;
    void setupTableView();
    void drawSelectedTab(bool vouchers);
    void updateSummary(const CustomerLoyaltyInfo& info);
    void updateCashBalance();

    std::shared_ptr<LoyaltyViewModel> viewModel_;
    rx::DisposeBag disposeBag;
};

}  // namespace zidedova
