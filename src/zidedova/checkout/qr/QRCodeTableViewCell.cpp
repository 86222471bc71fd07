#include "zidedova/checkout/qr/QRCodeTableViewCell.h"

#include <vector>

#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/Helpers.h"

namespace zidedova {

void QRCodeTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<QRCodeCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    // A code that does not decode clears the image: a reused cell must not
    // keep showing another charge's code.
    if (auto image = qrCodeImageView.lock()) image->setImage(imageFromBase64DataURI(model->qrCode.value_or("")));
    if (auto label = infoLabel.lock()) label->setText(model->info);
}

namespace {

// A square code centred above a centred, wrapping instruction.
std::vector<std::shared_ptr<ui::View>> qrCodeCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<QRCodeTableViewCell>(ui::Rect(0, 0, 390, 300));
    auto image = ui::make<ui::ImageView>(ui::Rect(95, 16, 200, 200));
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    auto info = ui::make<ui::Label>(ui::Rect(16, 228, 358, 56));
    info->setNumberOfLines(0);
    info->setTextAlignment(ui::TextAlignment::center);
    cell->contentView()->addSubview(image);
    cell->contentView()->addSubview(info);
    cell->qrCodeImageView = image;
    cell->infoLabel = info;
    return {cell};
}

}  // namespace

void registerQRCodeNibs() { ui::Nib::registerNib("QRCodeTableViewCell", qrCodeCell); }

}  // namespace zidedova
