#pragma once
// The QR row: a wallet QR code (sent as a base64 data URI) with a line of
// instruction under it. The QR-code screen and the receipt show it.

#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class ImageView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class QRCodeCellViewModel : public RowViewModel {
public:
    QRCodeCellViewModel(std::optional<std::string> qrCode, std::optional<std::string> info)
        : qrCode(std::move(qrCode)), info(std::move(info)) {}

    std::string cellIdentifier() const override { return "QRCodeTableViewCell"; }

    std::optional<std::string> qrCode;  // the QR image as a data URI
    std::optional<std::string> info;    // the line shown under it
};

class QRCodeTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "QRCodeTableViewCell"; }

    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::weak_ptr<ui::ImageView> qrCodeImageView;
    std::weak_ptr<ui::Label> infoLabel;
    std::shared_ptr<QRCodeCellViewModel> viewModel;
};

}  // namespace zidedova
