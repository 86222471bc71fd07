#pragma once
// One place-search result on the map screen: its name, the line under it,
// and a button that chooses it.

#include <functional>
#include <memory>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/records/addresses/LocationModel.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Label;
class Button;
}  // namespace zidedova::ui

namespace zidedova {

class PreferredLocationCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "PreferredLocationTableViewCell"; }

    std::function<void(std::shared_ptr<SearchAddressModel>)> didSelectAddress;
    std::shared_ptr<SearchAddressModel> address;
};

class PreferredLocationTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void selectAddressButtonAction();

    std::weak_ptr<ui::Label> labelAddress;
    std::weak_ptr<ui::Label> labelSecondaryAddress;
    std::shared_ptr<PreferredLocationCellViewModel> viewModel;
};

}  // namespace zidedova
