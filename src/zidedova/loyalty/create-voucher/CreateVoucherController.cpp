/*
 * Turns the loyalty view model's data into the two table sections of the voucher screen, and maps
 * each row model back to the reuse identifier of its cell. buildSections publishes a new section
 * list through sectionViewModels, and observers of that list reload the table. A tap on a tile
 * travels from the offers row through a weak handle to didClickCreateVoucher.
 */
#include "zidedova/loyalty/create-voucher/CreateVoucherController.h"

#include "zidedova/loyalty/create-voucher/ProgramVouchersTableViewCell.h"
#include "zidedova/loyalty/create-voucher/TotalPointsTableViewCell.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

CreateVoucherController::CreateVoucherController(std::shared_ptr<LoyaltyViewModel> viewModel)
    : viewModel(std::move(viewModel)) {}

void CreateVoucherController::buildSections() {
    // The summary row is built with no data. Its section is disabled and has zero height, so
    // viewForHeaderInSection gives it no header.
    auto summary = std::make_shared<SectionViewModel>(
        std::vector<std::shared_ptr<RowViewModel>>{std::make_shared<TotalPointsCellViewModel>()}, false, 0.0f,
        std::nullopt, SectionType::noText, nullptr);

    // weak_from_this is empty unless the controller is owned by a shared_ptr. The weak handle
    // keeps the row's closure from holding the controller alive, and a tap that comes after the
    // controller is gone does nothing.
    std::weak_ptr<CreateVoucherController> weak = weak_from_this();
    auto offersRow = std::make_shared<ProgramVouchersCellViewModel>(
        viewModel->programVouchers.value(), Observable<std::vector<std::shared_ptr<RowViewModel>>>(), std::nullopt,
        [weak](const ProgramVouchersModel& offer) {
            auto self = weak.lock();
            if (self && self->didClickCreateVoucher) self->didClickCreateVoucher(offer);
        });
    SectionModel title{Localized::string("voucherValues"), std::nullopt, std::nullopt, nullptr};
    auto offers = std::make_shared<SectionViewModel>(std::vector<std::shared_ptr<RowViewModel>>{offersRow}, true,
                                                     100.0f, title, SectionType::textOnly, nullptr);
    viewModel->sectionViewModels.setValue({summary, offers});
}

std::optional<std::string> CreateVoucherController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    // The check is by dynamic type. Any other row model gets nullopt, and cellForRowAt reports
    // that case.
    if (std::dynamic_pointer_cast<TotalPointsCellViewModel>(row)) return TotalPointsTableViewCell::cellIdentifier();
    if (std::dynamic_pointer_cast<ProgramVouchersCellViewModel>(row)) {
        return ProgramVouchersTableViewCell::cellIdentifier();
    }
    return std::nullopt;
}

}  // namespace zidedova
