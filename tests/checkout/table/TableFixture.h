/*
 * Shows the payment-details controller's table on a bare screen and reads it back as plain
 * strings. launch() replaces the shared launch state and serveMerchant() routes the merchant
 * reply; both must run before open(), because loading the view binds the model and requests the
 * merchant at once. open() runs its hook on the fresh view model, shows the screen and settles
 * until isLoading is false. rows, headers, methodRows and breakup then read the cells. TearDown
 * checks that the screen, view model and controller are all freed once the window lets go.
 */
#pragma once
// The checkout's table on a plain screen, read as a person reads it. The
// screen makes the bindings the payment-details screen makes (rebuild on each
// change of state, record a chosen method, apply and remove vouchers), with
// the payment-details controller as its table's data source; the merchant and
// the customer's loyalty record come from the fake server, the launch state
// from a JSON fixture.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/ServerPaths.h"
#include "tests/support/SharedStateFixture.h"
#include "tests/support/UIDriver.h"
#include "zidedova/checkout/CheckoutScenes.h"
#include "zidedova/checkout/payment-details/PaymentDetailsController.h"
#include "zidedova/checkout/payment-details/PaymentMethodRows.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/platform/ui/driver/ScreenText.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/services/InstallmentPlansInfo.h"
#include "zidedova/services/MerchantInfo.h"
#include "zidedova/ui-kit/Toast.h"
#include "zidedova/ui-kit/UIKitScenes.h"

namespace zidedova::test {

// A launch in which cards are typed on the checkout.
inline const char* const kTypedCardLaunch = R"({"customer":{"customerName":"Mona"},
    "merchant":{"merchantCode":"M1","secureKey":"k"},
    "chargeItems":[{"itemId":"i1","price":100,"quantity":2}],"paymentWithCardToken":false})";

class CheckoutTableScreen : public ui::ViewController {
public:
    // Members are initialised in declaration order, so the view model exists before the controller
    // that is created from it.
    std::shared_ptr<PaymentDetailsViewModel> viewModel = PaymentDetailsViewModel::create();
    std::shared_ptr<PaymentDetailsController> controller = PaymentDetailsController::create(viewModel);
    std::shared_ptr<ui::TableView> table;
    // Keeps the promo-code subscription alive for as long as the screen lives.
    rx::DisposeBag bag;

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        // A tall frame lets more of the table's rows be laid out at once for reading.
        table = ui::make<ui::TableView>(ui::Rect(0, 0, 390, 4000));
        PaymentDetailsController::registerCells(*table);
        table->setDataSource(controller);
        table->setDelegate(controller);
        view()->addSubview(table);
        // Bindings come before the merchant request so the handler that builds the sections is in
        // place when the reply arrives.
        bind();
        // isLoading starts true so settle() waits for the merchant reply to clear it.
        viewModel->isLoading.setValue(true);
        // Only a weak reference reaches the request, so a pending reply does not keep the model
        // alive past TearDown's expiry checks.
        std::weak_ptr<PaymentDetailsViewModel> weakModel = viewModel;
        MerchantInfo::shared().getMerchantInfo([weakModel](auto merchant, auto error) {
            if (auto model = weakModel.lock()) model->handleMerchantInfoResponse(merchant, error);
        });
    }

private:
    std::weak_ptr<CheckoutTableScreen> weakSelf() {
        // shared_from_this needs the screen to be owned by a shared_ptr, as open() does; the cast
        // back is sound because only this class calls it.
        return std::static_pointer_cast<CheckoutTableScreen>(shared_from_this());
    }

    void bind() {
        auto weak = weakSelf();
        auto rebuild = [weak](const auto&) {
            if (auto self = weak.lock()) self->controller->buildSections();
        };
        auto& vm = *viewModel;
        // Each new set of section view models reloads the table, so every buildSections ends in
        // reloadData, which the reload-count test counts.
        vm.sectionViewModels.bind([weak](const auto&) {
            if (auto self = weak.lock()) self->table->reloadData();
        });
        // On the merchant's arrival the sections are built first. The customer's loyalty record is
        // then fetched only if some method has code "Loyalty" and the launch customer has a
        // non-empty token.
        vm.merchant.setValueChanged([weak](const std::shared_ptr<Merchant>& merchant) {
            auto self = weak.lock();
            if (!self) return;
            self->controller->buildSections();
            bool loyalty = false;
            if (merchant && merchant->paymentMethods)
                for (const auto& m : *merchant->paymentMethods) loyalty = loyalty || (m && m->code == "Loyalty");
            const auto& customer = SDKInitializeModel::shared().customer;
            if (loyalty && customer && customer->token && !customer->token->empty()) self->viewModel->getCustomerInfo();
        });
        // A chosen method dims the voucher for Loyalty, CashOnDelivery and DirIvUvado, and a fresh
        // VALU choice drops its customer-code row. It also clears the CVV, wallet option and
        // discount. Any rebuild those setters fire runs before the method is recorded, so the
        // final build is the one that reflects it.
        controller->didSelectPaymentMethod = [weak](const std::shared_ptr<PaymentMethods>& method) {
            auto self = weak.lock();
            if (!self) return;
            auto& model = *self->viewModel;
            std::string code = method && method->code ? *method->code : "";
            model.addVoucherDimmed = code == "Loyalty" || code == "CashOnDelivery" || code == "DirIvUvado";
            if (code == "VALU") self->controller->valuCustomerCodeRowVM.reset();
            model.cvvForSelectedCard.reset();
            model.selectedWalletPaymentMethod.setValue(WalletPaymentMethods::none);
            model.selectedPaymentMethod = method;
            model.discount.setValue(0);
            self->controller->buildSections();
        };
        vm.selectedWalletPaymentMethod.setValueChanged(rebuild);
        controller->validateCouponAction = [weak](const std::string& code) {
            auto self = weak.lock();
            if (!self) return;
            self->viewModel->promoCode = code;
            self->viewModel->validateCoupon(code);
        };
        // Clearing the voucher flag runs the isVoucherApplied handler below, which restores any
        // points discount and rebuilds.
        controller->removeVoucherAction = [weak] {
            auto self = weak.lock();
            if (!self) return;
            LoyaltyInfo::shared().voucher = nullptr;
            self->viewModel->isVoucherApplied.setValue(false);
        };
        // A promo reply marks the voucher applied. If redeemed points have a positive value, they
        // are cleared and the customer is told, since points and a voucher are not used together.
        disposed(vm.promoCodeResponse.subscribe([weak](const PromoCodeResponseModel&) {
            auto self = weak.lock();
            if (!self) return;
            self->viewModel->isVoucherApplied.setValue(true);
            auto& loyalty = LoyaltyInfo::shared();
            if (loyalty.loyaltyPointsMonetary && *loyalty.loyaltyPointsMonetary > 0) {
                loyalty.loyaltyPoints.reset();
                loyalty.loyaltyPointsMonetary.reset();
                showToast(std::string("Loyalty points cleared. You can't use Loyalty and Voucher together"));
            }
            self->controller->buildSections();
        }),
                 bag);
        vm.isVoucherApplied.setValueChanged([weak](bool applied) {
            auto self = weak.lock();
            if (!self) return;
            // Points redeemed in place of the voucher keep their discount.
            if (!applied) self->viewModel->discount.setValue(PaymentDetailsController::redeemedPointsDiscount());
            self->controller->buildSections();
        });
        // Each remaining value listed here rebuilds the sections whenever it changes.
        vm.installmentPlans.setValueChanged(rebuild);
        vm.customerInfo.setValueChanged(rebuild);
        vm.discount.setValueChanged(rebuild);
        vm.avlTransactionPurpose.setValueChanged(rebuild);
    }
};

class CheckoutTableTest : public SharedStateTest {
protected:
    void SetUp() override {
        SharedStateTest::SetUp();
        InstallmentPlansInfo::shared().resetCustomerState();
        registerUIKitScenes();
        registerCheckoutScenes();
        // Points the checkout's requests at the fake server for this test.
        RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
    }

    void TearDown() override {
        // Weak handles are taken before anything is released. After the root is cleared and the
        // queue drained, all three must have expired, which shows no bound closure holds them
        // strongly.
        std::weak_ptr<CheckoutTableScreen> weakScreen = screen;
        std::weak_ptr<PaymentDetailsViewModel> weakModel = screen ? screen->viewModel : nullptr;
        std::weak_ptr<PaymentDetailsController> weakController = screen ? screen->controller : nullptr;
        screen.reset();
        if (driver.window()) driver.window()->setRootViewController(nullptr);
        driver.drain();
        EXPECT_TRUE(weakScreen.expired());
        EXPECT_TRUE(weakModel.expired());
        EXPECT_TRUE(weakController.expired());
        InstallmentPlansInfo::shared().resetCustomerState();
        SharedStateTest::TearDown();
    }

    // The launch state as a host hands it over; the flags a fixture leaves out
    // are those of a plain launch.
    void launch(const std::string& launchJson) {
        auto parsed = json::parseText(launchJson);
        ASSERT_TRUE(parsed) << launchJson;
        // Flags the fixture leaves out are filled in: skipReceipt becomes true, and isMock,
        // skipCustomerInput and allowVoucher become false. A launch without allowVoucher therefore
        // gets no voucher section.
        for (const char* flag : {"isMock", "skipReceipt", "skipCustomerInput", "allowVoucher"})
            if (!parsed->contains(flag)) (*parsed)[flag] = std::string(flag) == "skipReceipt";
        json::DecodeError error;
        auto state = json::decode<SDKInitializeModel>(*parsed, &error);
        ASSERT_TRUE(state) << error.path << ": expected " << error.expected;
        // Replaces the whole shared launch state, so fields a fixture omits take their decoded
        // defaults.
        SDKInitializeModel::shared() = *state;
    }

    void serveMerchant(const std::string& merchantJson) {
        server.route("GET", kMerchantPath, FakeReply::json(200, merchantJson));
    }

    // Shows the screen and waits for the merchant (and what follows it) to arrive.
    void open(std::function<void(PaymentDetailsViewModel&)> before = {}) {
        screen = std::make_shared<CheckoutTableScreen>();
        // The hook runs before show, and so before viewDidLoad binds the model and requests the
        // merchant.
        if (before) before(*screen->viewModel);
        driver.show(screen);
        settle();
    }

    // Until no request of the checkout is waiting, also those that a reply started.
    void settle() {
        // One reply can start another request, such as the loyalty record after the merchant, so
        // waiting repeats until isLoading stays false after a drain.
        do {
            // The assertion ends the test if the pump gives up before loading finishes.
            ASSERT_TRUE(driver.pump().runUntil([&] { return !screen->viewModel->isLoading.value(); }));
            driver.drain();
        } while (screen->viewModel->isLoading.value());
    }

    ui::TableView& table() { return *screen->table; }

    // What each row of a section shows.
    std::vector<std::vector<std::string>> rows(int section) {
        std::vector<std::vector<std::string>> out;
        for (int r = 0; r < table().numberOfRows(section); ++r) {
            auto cell = table().cellForRow({section, r});
            // A missing or hidden cell still adds an empty entry, so the result keeps one entry
            // per row.
            out.push_back(cell && ui::isShown(*cell) ? ui::shownTexts(*cell) : std::vector<std::string>{});
        }
        return out;
    }

    // What the header of each section shows, "" for none.
    std::vector<std::string> headers() {
        std::vector<std::string> out;
        for (int s = 0; s < table().numberOfSections(); ++s) {
            auto header = table().headerView(s);
            std::string text;
            if (header)
                for (const auto& t : ui::shownTexts(*header)) text += (text.empty() ? "" : " | ") + t;
            out.push_back(text);
        }
        return out;
    }

    // The payment-method rows as "name" or "name ●" for the chosen one.
    std::vector<std::string> methodRows() {
        std::vector<std::string> out;
        // Only payment-method cells count. A row is chosen when its selection image is named
        // "selected_card", and its first shown text is taken as the name.
        for (auto& cell : driver.cells(table())) {
            auto row = std::dynamic_pointer_cast<PaymentMethodTableViewCell>(cell);
            if (!row) continue;
            auto mark = row->selectedPaymentMethodImageView.lock();
            bool chosen = mark && mark->image() && mark->image()->name() == "selected_card";
            auto texts = ui::shownTexts(*row);
            out.push_back((texts.empty() ? "" : texts.front()) + (chosen ? " ●" : ""));
        }
        return out;
    }

    // The section whose header shows `title`; -1 when none does.
    int sectionTitled(const std::string& title) {
        auto all = headers();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].rfind(title, 0) == 0) return static_cast<int>(i);
        return -1;
    }

    // The fee and total lines: "title amount".
    std::vector<std::string> breakup() {
        std::vector<std::string> out;
        // The breakup is the table's last section; each row's texts are joined by spaces, so
        // "Subtotal" and "200.00 EGP" read as "Subtotal 200.00 EGP".
        int last = table().numberOfSections() - 1;
        for (auto& texts : rows(last)) {
            std::string line;
            for (auto& t : texts) line += (line.empty() ? "" : " ") + t;
            out.push_back(line);
        }
        return out;
    }

    // Taps the select control of the method row showing `name`.
    ui::ActResult chooseMethod(const std::string& name) {
        // Finds the row showing `name`, then the button named "selectPaymentMethod" inside that
        // row's cell.
        auto found = driver.findRow({name});
        return driver.tap(driver.find<ui::Button>("selectPaymentMethod", found.cell));
    }

    UIDriver driver;
    FakePlatformServer server;
    // Declared last, the screen is destroyed before the server and driver when the test object
    // goes away.
    std::shared_ptr<CheckoutTableScreen> screen;
};

}  // namespace zidedova::test
