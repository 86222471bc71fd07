#pragma once
// The sections of the QR-code screen: the code, then, when this device has a
// wallet application that can pay it, the row to choose one.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/checkout/qr/QRCodeViewModel.h"

namespace zidedova {

class RowViewModel;

class QRCodeController : public std::enable_shared_from_this<QRCodeController> {
public:
    explicit QRCodeController(std::shared_ptr<QRCodeViewModel> viewModel) : viewModel(std::move(viewModel)) {}
    virtual ~QRCodeController() = default;

    // Writes the whole section list to the view model's `sectionViewModels`.
    virtual void buildSections();
    virtual std::shared_ptr<SectionViewModel> makeQRCodeSection();
    virtual std::shared_ptr<SectionViewModel> makeWalletAppSection();
    // The reuse identifier of the row's cell; nothing for a row this screen does not build.
    std::optional<std::string> cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;

    std::shared_ptr<QRCodeViewModel> viewModel;
    std::function<void()> didSelectAvailablePaymentMehod;
};

}  // namespace zidedova
