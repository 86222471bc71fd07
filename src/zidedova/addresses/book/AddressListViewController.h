#pragma once
// The customer's address book: loads the saved addresses, lists them,
// deletes one after a confirmation and opens the address form to add or edit
// one. The host hears of every loaded list, every saved address and the list
// left after a deletion, and of every failure.

#include <functional>
#include <memory>
#include <optional>

#include "zidedova/addresses/book/AddressListController.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/launch/Style.h"
#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::ui {
class Label;
class Button;
}  // namespace zidedova::ui

namespace zidedova {

class AddressListViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    AddressListViewController();

    void viewDidLoad() override;
    virtual void setupStyle();
    virtual void bindViewModel();
    virtual void editAddress(const std::shared_ptr<AddressList>& address);
    virtual void confirmDeleteAddress(const std::shared_ptr<AddressList>& address);
    virtual void backButtonAction();
    virtual void addNewAddressButtonAction();

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& indexPath) override;

    const std::shared_ptr<AddressListController>& controller();

    std::shared_ptr<ui::View> backgroundView;
    std::weak_ptr<ui::View> headerView;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::Button> backButton;
    std::weak_ptr<ui::TableView> tableView;
    std::weak_ptr<ui::Button> addAddressButton;
    rx::DisposeBag disposeBag;
    std::optional<Style> style;

private:
    using AfterLoad = std::function<void(const AddressViewModel::Addresses&)>;
    std::weak_ptr<AddressListViewController> weakSelf();
    void loadAddresses(AfterLoad afterLoad);
    void openForm(const std::shared_ptr<AddressList>& address);
    void deleteAddress(const std::shared_ptr<AddressList>& address);

    std::shared_ptr<AddressListController> controller_;
};

}  // namespace zidedova
