// The QR row as the checkout's nib lays it out: the code decoded from its data
// URI, the instruction under it, and a reused cell that forgets the last code.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/checkout/rows/QRCodeTableViewCell.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"

using namespace zidedova;

namespace {

class OtherRow : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "OtherRow"; }
};

}  // namespace

TEST(QRRow, ShowsTheDecodedCodeAndItsLineAndForgetsThemOnReuse) {
    registerCheckoutScenes();
    auto views = ui::Nib("QRCodeTableViewCell").instantiate();
    ASSERT_EQ(views.size(), 1u);
    auto cell = std::dynamic_pointer_cast<QRCodeTableViewCell>(views.front());
    ASSERT_TRUE(cell);
    auto image = cell->qrCodeImageView.lock();
    auto info = cell->infoLabel.lock();
    ASSERT_TRUE(image && info);

    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    cell->setup(std::make_shared<QRCodeCellViewModel>("data:image/png;base64," + foundation::base64Encode(png),
                                                      "Scan this code with your wallet app to pay."));
    ASSERT_TRUE(image->image());
    EXPECT_EQ(image->image()->data(), png);
    EXPECT_EQ(info->text().value_or(""), "Scan this code with your wallet app to pay.");

    // A row of another kind leaves the cell as it was.
    cell->setup(std::make_shared<OtherRow>());
    EXPECT_TRUE(image->image());

    // Reused for a charge without a usable code: no stale image, no stale line.
    for (const auto& code : {std::optional<std::string>{}, std::optional<std::string>{"data:,bm90IGFuIGltYWdl"}}) {
        cell->setup(
            std::make_shared<QRCodeCellViewModel>("data:image/png;base64," + foundation::base64Encode(png), "x"));
        cell->setup(std::make_shared<QRCodeCellViewModel>(code, std::nullopt));
        EXPECT_FALSE(image->image());
        EXPECT_FALSE(info->text());
    }
}
