#pragma once
// Rows that show a saved address: the address book's row with its edit and
// delete buttons, the chooser's selectable row and the nearby-addresses row.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Label;
class Button;
class ImageView;
class Image;
}  // namespace zidedova::ui

namespace zidedova {

class AddressDetailCellViewModel : public RowViewModel {
public:
    using Action = std::function<void(std::shared_ptr<AddressList>, int64_t)>;
    std::string cellIdentifier() const override { return "AddressDetailCellViewModel"; }

    // The localised "default_address" for the default address, else the
    // localised "address" and the row's position from 0.
    std::string addressTitle() const;

    Action didSelectEditAddress;
    Action didSelectDeleteAddress;
    std::shared_ptr<AddressList> address;
    int64_t index = 0;
};

class AddressDetailTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void setupStyle();
    void editAddress();
    void deleteAddress();
    void editAddressButtonAction() { editAddress(); }
    void deleteAddressButtonAction() { deleteAddress(); }

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> addressTypeLabel;
    std::weak_ptr<ui::Label> nameTitleLabel;
    std::weak_ptr<ui::Label> userNameLabel;
    std::weak_ptr<ui::Label> phoneNumberTitleLabel;
    std::weak_ptr<ui::Label> userPhoneNumberLabel;
    std::weak_ptr<ui::Label> addressTitleLabel;
    std::weak_ptr<ui::Label> addressLabel;
    std::weak_ptr<ui::View> divider;
    std::weak_ptr<ui::Label> editAddressLabel;
    std::shared_ptr<AddressDetailCellViewModel> viewModel;
    int64_t index = -1;  // the row number, set by the screen
};

class SelectAddressCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "SelectAddressTableViewCell"; }

    // The area's and the city's display names, one space between.
    std::string addressText() const;
    // Same id as the chosen address; a missing address or id counts as absent,
    // and two absent ids are equal.
    bool isSelected() const;
    std::shared_ptr<ui::Image> selectionImage() const;

    std::shared_ptr<AddressList> address;
    std::shared_ptr<AddressList> selectedAddress;
    int64_t index = 0;
    std::function<void(std::shared_ptr<AddressList>, int64_t)> didSelectAddress;
};

class SelectAddressTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    void awakeFromNib() override { setupStyle(); }
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void setupStyle();
    void selectAddress();
    void selectAddressButtonAction() { selectAddress(); }

    std::weak_ptr<ui::ImageView> toggleImageView;
    std::weak_ptr<ui::Label> titleLabel;
    std::weak_ptr<ui::Label> streetLabel;
    std::shared_ptr<SelectAddressCellViewModel> viewModel;
};

class NearbyAddressCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "NearbyAddressDetailTableViewCell"; }

    // The localised "default_address" for the default address, else
    // "%@ %d" of the localised "address" and `index`.
    std::string titleText() const;
    std::shared_ptr<ui::Image> selectionImage() const;

    std::shared_ptr<AddressList> address;
    std::shared_ptr<AddressList> selectedAddress;
    int64_t index = 0;
    std::function<void(std::shared_ptr<AddressList>)> didSelectAddress;
};

class NearbyAddressDetailTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override { setupWith(viewModel); }
    void setupStyle();
    void setupWith(const std::shared_ptr<RowViewModel>& viewModel);
    void selectAddress();
    void selectAddressButtonAction() { selectAddress(); }

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> addressTypeLabel;
    std::weak_ptr<ui::Button> selectAddressButton;
    std::weak_ptr<ui::Label> nameTitleLabel;
    std::weak_ptr<ui::Label> userNameLabel;
    std::weak_ptr<ui::Label> phoneNumberTitleLabel;
    std::weak_ptr<ui::Label> userPhoneNumberLabel;
    std::weak_ptr<ui::Label> addressTitleLabel;
    std::weak_ptr<ui::Label> addressLabel;
    std::shared_ptr<NearbyAddressCellViewModel> viewModel;
};

}  // namespace zidedova
