#pragma once
// Builds the voucher creation screen's sections: the points summary, then the
// offers as tiles under their header.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/loyalty/LoyaltyViewModel.h"

namespace zidedova {

class RowViewModel;

class CreateVoucherController : public std::enable_shared_from_this<CreateVoucherController> {
public:
    explicit CreateVoucherController(std::shared_ptr<LoyaltyViewModel> viewModel);

    // Writes both sections to the view model's `sectionViewModels`.
    void buildSections();
    // The reuse identifier of the row's cell; nothing for a row this screen does not build.
    std::optional<std::string> cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;

    std::shared_ptr<LoyaltyViewModel> viewModel;
    std::function<void(const ProgramVouchersModel&)> didClickCreateVoucher;
};

}  // namespace zidedova
