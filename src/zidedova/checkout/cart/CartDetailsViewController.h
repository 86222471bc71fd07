#pragma once
// The cart: its product lines with quantities the customer can change on the
// device, then subtotal, tax and total. Nothing is sent anywhere; placing the
// order does nothing yet.

#include <memory>

#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::ui {
class Button;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class CartDetailsController;

class CartDetailsViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    void viewDidLoad() override;

    // Made with a new view model on first use, kept for the life of the screen.
    const std::shared_ptr<CartDetailsController>& controller();

    virtual void setupUI();
    virtual void registerCells();
    virtual void bindViewModel();
    void backButtonAction();
    void placeOrderButtonAction();

    int numberOfSections(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
    void didSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::View> backgroundView;
    std::weak_ptr<ui::View> headerView;
    std::weak_ptr<ui::Label> headerLabel;
    std::weak_ptr<ui::Button> placeOrderButton;
    std::weak_ptr<ui::TableView> tableView;
    rx::DisposeBag disposeBag;

private:
    std::shared_ptr<CartDetailsController> controller_;
};

}  // namespace zidedova
