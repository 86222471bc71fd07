// The QR-code payment screen as a host shows it: made from the checkout's
// storyboard with the wallet charge set, the code on top, the wallet
// applications this device can open in a picker, and the picked one opened
// with the code.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/UIDriver.h"
#include "zidedova/checkout/qr/AvailablePaymentMethodsTableViewCell.h"
#include "zidedova/checkout/qr/QRCodeController.h"
#include "zidedova/checkout/qr/QRCodeViewController.h"
#include "zidedova/checkout/rows/QRCodeTableViewCell.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/PickerViewController.h"
#include "zidedova/ui-kit/ThemeColors.h"

using namespace zidedova;

namespace {

// A code whose base64 text holds "+", "/" and "=": none of them may change
// the wallet application's address.
const std::string kPng("\x89PNG\r\n\x1a\n\xfb\xff", 10);

// Each test starts from reset shared state and registered scenes, with a bare host shown. Every
// error, success and paymentCompleted publication raises hostCallbacks, so expectClosedAndFreed
// can prove the QR screen reported nothing to the host.
class QRScreen : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        registerComponentScenes();
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
        subscriptions.push_back(LaunchChannels::shared().error.subscribe([this](const auto&) { ++hostCallbacks; }));
        subscriptions.push_back(
            LaunchChannels::shared().success.subscribe([this](const std::any&) { ++hostCallbacks; }));
        subscriptions.push_back(
            LaunchChannels::shared().paymentCompleted.subscribe([this](const std::any&) { ++hostCallbacks; }));
    }
    void TearDown() override {
        // All three subscriptions are disposed before the shared state is reset.
        for (auto& subscription : subscriptions) subscription.dispose();
        host->dismiss(false);
        ui.drain();
        resetSharedState();
    }

    // The data URI of kPng in base64. The image checks and the expected wallet URL are both built
    // from this same string.
    static std::string qrCode() { return "data:image/png;base64," + foundation::base64Encode(kPng); }

    // As a host would: the scene from the registry, the charge set, then shown.
    std::shared_ptr<QRCodeViewController> present(std::optional<std::string> walletQr) {
        auto screen = std::dynamic_pointer_cast<QRCodeViewController>(
            ui::Storyboard("Merchant").instantiateViewController("QRCodeViewController"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        auto charge = std::make_shared<PaymentChargeResponse>();
        charge->paymentMethod = "MWALLET";
        charge->walletQr = std::move(walletQr);
        // The charge goes into the controller's view model before present, as a host would do it,
        // so the rows are built from it when the screen appears.
        screen->controller()->viewModel->paymentChargeResponse = charge;
        host->present(screen, true);
        ui.settle();
        return screen;
    }

    std::shared_ptr<AvailablePaymentMethodsTableViewCell> walletRow(QRCodeViewController& screen) {
        // Section 1, row 0 is the wallet row. It exists only when at least one wallet scheme can
        // be opened; without one, the table has a single section.
        return ui.cell<AvailablePaymentMethodsTableViewCell>(*screen.tableView.lock(), ui::IndexPath{1, 0});
    }
    static std::string text(const std::weak_ptr<ui::Label>& label) {
        auto shown = label.lock();
        return shown && shown->text() ? *shown->text() : "<none>";
    }

    // The caller must already have tapped Done or back. Dropping the test's reference and draining
    // must leave the host with nothing presented and the screen, controller and view model all
    // freed, while the host has still heard nothing.
    void expectClosedAndFreed(std::shared_ptr<QRCodeViewController>& screen) {
        std::weak_ptr<QRCodeViewController> weakScreen = screen;
        std::weak_ptr<QRCodeController> weakController = screen->controller();
        std::weak_ptr<QRCodeViewModel> weakModel = screen->controller()->viewModel;
        screen.reset();
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_TRUE(weakScreen.expired());
        EXPECT_TRUE(weakController.expired());
        EXPECT_TRUE(weakModel.expired());
        EXPECT_EQ(hostCallbacks, 0);
    }

    test::UIDriver ui;
    std::shared_ptr<ui::ViewController> host;
    std::vector<rx::Disposable> subscriptions;
    int hostCallbacks = 0;
};

TEST_F(QRScreen, PicksAnOpenableWalletAndOpensItWithTheCodeAsOneQueryValue) {
    // Of the three known wallets, this device has the first and the third.
    ui::Application::shared().setOpenableSchemes({"zidedovawallet", "deltapay"});
    // With the host as the component's base, Done closes everything that base presents. The second
    // test leaves it unset and Done closes only the screen.
    LaunchChannels::shared().baseController = host;
    auto screen = present(qrCode());
    ASSERT_TRUE(screen);

    auto table = screen->tableView.lock();
    ASSERT_EQ(table->numberOfSections(), 2);
    auto code = ui.cell<QRCodeTableViewCell>(*table, ui::IndexPath{0, 0});
    ASSERT_TRUE(code);
    ASSERT_TRUE(code->qrCodeImageView.lock()->image());
    EXPECT_EQ(code->qrCodeImageView.lock()->image()->data(), kPng);
    EXPECT_EQ(text(code->infoLabel), Localized::string("scan_qr_code_to_pay"));

    auto row = walletRow(*screen);
    ASSERT_TRUE(row);
    EXPECT_EQ(text(row->titleLabel), Localized::string("payment_method"));
    EXPECT_EQ(text(row->selectedTitleLabel), Localized::string("choose"));
    EXPECT_EQ(row->selectedTitleLabel.lock()->textColor(), intermidiateTextColor());

    ASSERT_ACCEPTED(ui.tap(ui.byId<ui::Button>("selectPaymentMethod")));
    auto picker = ui.top<PickerViewController>();
    ASSERT_TRUE(picker);
    // The picker offers exactly the openable schemes, in this order; the scheme that is neither
    // listed nor openable is left out.
    EXPECT_EQ(picker->selectableOptions,
              (PickerViewController::Options{std::string("zidedovawallet"), std::string("deltapay")}));
    // The wheel is turned to deltapay, and Close confirms the choice.
    ASSERT_ACCEPTED(ui.spin(picker->picker.lock(), "deltapay"));
    ASSERT_ACCEPTED(ui.tap("Close"));
    ui.drain();

    row = walletRow(*screen);
    ASSERT_TRUE(row);
    EXPECT_EQ(text(row->selectedTitleLabel), "deltapay");
    // Once a wallet is picked, its name replaces "choose" and the label turns from the
    // intermediate colour to black.
    EXPECT_EQ(row->selectedTitleLabel.lock()->textColor(), ui::Color::black());
    // The expected URL is the picked scheme, then "://?qrCode=", then the data URI with its base64
    // part percent-encoded as a single query value.
    const std::string encoded = "data:image/png;base64," + net::percentEncodeQueryValue(foundation::base64Encode(kPng));
    // This checks the test's own data: if kPng's base64 held none of these characters, the
    // raw-character check below would pass without testing anything.
    ASSERT_NE(foundation::base64Encode(kPng).find_first_of("+/="), std::string::npos);
    EXPECT_EQ(ui.openedURLs(), (std::vector<std::string>{"deltapay://?qrCode=" + encoded}));
    const auto& opened = ui.openedURLs().front();
    // After "qrCode=" (7 characters), none of "+", "=", "#" or "&" may appear raw. A raw "+" reads
    // as a space, "=" and "&" split the query, and "#" starts a fragment.
    EXPECT_EQ(opened.substr(opened.find("qrCode=") + 7).find_first_of("+=#&"), std::string::npos);

    // Done closes everything the component's base presents, and tells the host nothing.
    ASSERT_ACCEPTED(ui.tap(Localized::string("Done")));
    expectClosedAndFreed(screen);
}

TEST_F(QRScreen, WithoutAnOpenableWalletOnlyTheCodeIsShown) {
    auto screen = present(qrCode());
    ASSERT_TRUE(screen);
    auto table = screen->tableView.lock();
    // With no openable scheme, only the code section remains, holding its one row.
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRows(0), 1);
    // byId throws DriverError when no view carries that identifier, so the picker row's button is
    // absent.
    EXPECT_THROW(ui.byId<ui::Button>("selectPaymentMethod"), ui::DriverError);
    EXPECT_TRUE(ui.openedURLs().empty());

    // Shown by a host without a launch, Done closes the screen itself.
    ASSERT_ACCEPTED(ui.tap(Localized::string("Done")));
    expectClosedAndFreed(screen);
}

TEST_F(QRScreen, AChargeWithoutACodeShowsNoImageAndOpensNothing) {
    // One openable scheme, so the wallet row is shown even though the charge has no code.
    ui::Application::shared().setOpenableSchemes({"nilewallet"});
    auto screen = present(std::nullopt);
    ASSERT_TRUE(screen);
    auto code = ui.cell<QRCodeTableViewCell>(*screen->tableView.lock(), ui::IndexPath{0, 0});
    ASSERT_TRUE(code);
    EXPECT_FALSE(code->qrCodeImageView.lock()->image());

    ASSERT_ACCEPTED(ui.tap(ui.byId<ui::Button>("selectPaymentMethod")));
    auto picker = ui.top<PickerViewController>();
    ASSERT_TRUE(picker);
    ASSERT_ACCEPTED(ui.tap("Close"));
    ui.drain();
    // Closing without turning the wheel picks the first and only option. Without a code, no URL is
    // opened.
    EXPECT_EQ(text(walletRow(*screen)->selectedTitleLabel), "nilewallet");
    EXPECT_TRUE(ui.openedURLs().empty());

    // Back ends the same way as Done when no base controller is set.
    ASSERT_ACCEPTED(ui.tap("back"));
    expectClosedAndFreed(screen);
}

}  // namespace
