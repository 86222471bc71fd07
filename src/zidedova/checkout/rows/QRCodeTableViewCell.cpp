#include "zidedova/checkout/rows/QRCodeTableViewCell.h"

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

}  // namespace zidedova
