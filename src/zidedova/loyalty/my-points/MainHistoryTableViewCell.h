#pragma once
// The points and voucher history with its two tabs inside one table row. The
// row model's owner listens to `selectedTabTag` and decides what a tab tap
// changes; the cell only draws the tapped tab and reports its tag.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zidedova/loyalty/LoyaltyViewModel.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Button;
class Control;
}  // namespace zidedova::ui

namespace zidedova {

class IntrinsicTableView;

class MainHistoryTableViewCellViewModel : public RowViewModel {
public:
    MainHistoryTableViewCellViewModel(std::vector<std::shared_ptr<RowViewModel>> historyItems, HistoryMode historyMode,
                                      Observable<int64_t> selectedTabTag)
        : historyItems(std::move(historyItems)), historyMode(historyMode), selectedTabTag(std::move(selectedTabTag)) {}

    std::string cellIdentifier() const override { return "MainHistoryTableViewCell"; }

    std::vector<std::shared_ptr<RowViewModel>> historyItems;
    HistoryMode historyMode;
    Observable<int64_t> selectedTabTag;
};

class MainHistoryTableViewCell : public ui::TableViewCell,
                                 public CellConfigurable,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "MainHistoryTableViewCell"; }

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    virtual void setupTabs();
    virtual void selectTab(ui::Control& sender);
    // The action of both tab buttons.
    void selectTabAction(ui::Control& sender);

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::weak_ptr<ui::View> buttonsBaseView;
    std::weak_ptr<IntrinsicTableView> historyTableView;
    std::weak_ptr<ui::Button> pointsHistoryTabButton;
    std::weak_ptr<ui::Button> vouchersHistoryTabButton;
    std::shared_ptr<MainHistoryTableViewCellViewModel> viewModel;
};

}  // namespace zidedova
