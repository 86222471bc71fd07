/*
 * Builds the QR-code screen's section list from its view model. The code section always comes
 * first, and the wallet-application section follows only when installed applications were found.
 * Each section holds one row and no header. The wallet row's tap goes through the controller's own
 * callback, which the screen sets, so a rebuilt row still reaches the same handler.
 */
#include "zidedova/checkout/qr/QRCodeController.h"

#include "zidedova/checkout/qr/AvailablePaymentMethodsTableViewCell.h"
#include "zidedova/checkout/rows/QRCodeTableViewCell.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

namespace {

std::shared_ptr<SectionViewModel> plainSection(std::shared_ptr<RowViewModel> row) {
    // These sections have no header and a height of 0, so the screen's heightForHeaderInSection
    // gives them no header space.
    return std::make_shared<SectionViewModel>(std::vector<std::shared_ptr<RowViewModel>>{std::move(row)}, false, 0.0f,
                                              SectionModel{}, std::nullopt, nullptr);
}

}  // namespace

void QRCodeController::buildSections() {
    std::vector<std::shared_ptr<SectionViewModel>> sections{makeQRCodeSection()};
    if (!viewModel->installedApps.value().empty()) sections.push_back(makeWalletAppSection());
    viewModel->sectionViewModels.setValue(std::move(sections));
}

std::shared_ptr<SectionViewModel> QRCodeController::makeQRCodeSection() {
    const auto& charge = viewModel->paymentChargeResponse;
    // Without a charge, the row gets no code.
    return plainSection(std::make_shared<QRCodeCellViewModel>(charge ? charge->walletQr : std::nullopt,
                                                              Localized::string("scan_qr_code_to_pay")));
}

std::shared_ptr<SectionViewModel> QRCodeController::makeWalletAppSection() {
    auto row = std::make_shared<AvailablePaymentMethodsCellViewModel>();
    row->title = Localized::string("payment_method");
    row->placeholder = Localized::string("choose");
    if (viewModel->selectedApp) row->selectedValue = viewModel->selectedApp->name;
    // The row's closure holds the controller weakly, so the row does not keep it alive.
    std::weak_ptr<QRCodeController> weak = weak_from_this();
    row->didSelectAvailablePaymentMehod = [weak] {
        auto self = weak.lock();
        if (self && self->didSelectAvailablePaymentMehod) self->didSelectAvailablePaymentMehod();
    };
    return plainSection(row);
}

std::optional<std::string> QRCodeController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    if (std::dynamic_pointer_cast<QRCodeCellViewModel>(row)) return QRCodeTableViewCell::cellIdentifier();
    if (std::dynamic_pointer_cast<AvailablePaymentMethodsCellViewModel>(row)) {
        return AvailablePaymentMethodsTableViewCell::cellIdentifier();
    }
    // Any other row type gets nothing, and the screen reports it.
    return std::nullopt;
}

}  // namespace zidedova
