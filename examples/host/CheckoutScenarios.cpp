#include "examples/host/CheckoutScenarios.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "examples/host/NumberText.h"
#include "examples/host/SandboxTestHelpers.h"
#include "examples/host/ShownTexts.h"

namespace zidedova::host {

namespace {

// More of the sandbox's test values.
constexpr const char* kFrictionlessCard = "4111111111111111";
constexpr const char* kCustomerToken = "sandbox-customer-token";
constexpr const char* kWalletMobile = "01001234567";
constexpr const char* kCoupon = "SAVE10";
constexpr const char* kPointsMoney = "100";  // the money value of the points redeemed
constexpr const char* kRedeemPoints = "Redeem Points";
constexpr const char* kAmountToRedeem = "Amount to redeem";

// The sandbox merchant's method names, as the checkout lists them.
constexpr const char* kCard = "Card";
constexpr const char* kWallet = "Mobile wallet";
constexpr const char* kOutlet = "Pay at an outlet";

struct CheckoutOptions {
    bool enable3Ds = true;
    bool savedCards = false;  // a registered customer who pays with a saved card
    bool allowVoucher = false;
    bool delivery = false;  // the order is delivered to the customer's saved address
};

// The order: two shirts and a bag.
ChargeItemList basket() {
    return {std::make_shared<ChargeItemsParamsModel>("sku-shirt", "Cotton shirt", 250, 2),
            std::make_shared<ChargeItemsParamsModel>("sku-bag", "Canvas bag", 120.5, 1)};
}

std::shared_ptr<RazuzLaunchModel> checkoutModel(HostSession& s, const CheckoutOptions& options) {
    auto model = s.launchModel(basket());
    model->skipReceipt = false;
    model->allowVoucher = options.allowVoucher;
    model->paymentWithCardToken = options.savedCards;
    if (options.savedCards) model->customer()->token = kCustomerToken;
    if (!options.delivery) return model;
    // The delivery address is part of the launch model's JSON form.
    auto launch = nlohmann::ordered_json::parse(model->toJsonText());
    launch["merchant"]["serviceType"] = "DELIVERY";
    launch["shippingAddress"] = {{"id", 1},
                                 {"isDefault", true},
                                 {"address", "12 Abbas El Akkad $#!$ Nasr City $#!$ Cairo"},
                                 {"governorate", {{"id", 1}, {"code", "CAI"}, {"namePrimaryLang", "Cairo"}}},
                                 {"receiverName", s.settings().customerName},
                                 {"receiverMobile", s.settings().customerMobile}};
    auto withAddress = RazuzLaunchModel::fromJsonText(launch.dump());
    if (!withAddress) throw ScenarioFailed("the delivery launch model does not decode");
    return std::make_shared<RazuzLaunchModel>(std::move(*withAddress));
}

// What the host keeps of the order it launched: its merchant (with the
// order's reference) and the charge it was told of, for the status check.
struct HostOrder {
    std::shared_ptr<LaunchMerchantModel> merchant;
    std::shared_ptr<PaymentChargeResponse> charge;
    bool customerPaid = false;  // the customer played their part (a test helper)
};

HostOrder& hostOrder() {
    static HostOrder order;
    return order;
}

void launchCheckout(HostSession& s, const CheckoutOptions& options) {
    const auto& settings = s.settings();
    auto model = checkoutModel(s, options);
    hostOrder() = {model->merchant(), nullptr};
    // The order this launch pays: a late end of an earlier launch is not this order's charge.
    auto paymentCompleted = [told = s.valueCallback("onPaymentCompleted"), order = model->merchant()](std::any value) {
        auto* charge = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(&value);
        if (charge && hostOrder().merchant == order) hostOrder().charge = *charge;
        told(std::move(value));
    };
    s.say("The host launches the checkout");
    FrameworkHelper::shared().launchAnonymousSDK(
        s.hostScreen(), true, false, std::nullopt, nullptr, model, settings.server, settings.language,
        settings.currency, options.enable3Ds, false, s.completionCallback("completionBlock"),
        s.errorCallback("onPreCompletion"), s.errorCallback("errorBlock"), paymentCompleted,
        s.valueCallback("onSuccess"));
}

// The reference number of the request the host was told of: what the
// customer pays (the code encodes it; the receipt shows it).
std::string requestReference() {
    const auto& charge = hostOrder().charge;
    if (!charge || !charge->referenceNumber) throw ScenarioFailed("the host was told of no request to pay");
    return *charge->referenceNumber;
}

}  // namespace

std::string hostChecksStatus(HostSession& s) {
    const auto& merchant = hostOrder().merchant;
    if (!merchant || !merchant->merchantRefNum) throw ScenarioFailed("the host launched no order");
    const size_t before = s.received().size();
    s.say("The host asks the platform for the order's status");
    FrameworkHelper::shared().checkPaymentStatus(merchant, *merchant->merchantRefNum,
                                                 s.errorCallback("checkPaymentStatus"),
                                                 s.valueCallback("checkPaymentStatus"));
    s.waitUntil([&] { return s.received().size() > before; }, "the order's status");
    return s.received().back();
}

bool requestWaits() {
    const auto& charge = hostOrder().charge;
    if (!charge) return false;
    // A charge's 200 says the platform took the request; the order's own record says 202 while it waits.
    const bool waiting = charge->type == "PaymentStatusResponse" ? charge->statusCode == 202 : charge->statusCode == 200;
    const std::string method = charge->paymentMethod.value_or("");
    return waiting && charge->referenceNumber && (method == "MWALLET" || method == "DirIvUvado");
}

std::optional<CustomerStep> customerStep(const HostSettings& settings) {
    if (!requestWaits() || hostOrder().customerPaid) return std::nullopt;
    const auto& charge = *hostOrder().charge;
    const std::string reference = *charge.referenceNumber;
    const SandboxTestHelpers sandbox(settings);
    auto played = [](auto helper) {
        return [helper] {
            helper();
            hostOrder().customerPaid = true;
        };
    };
    const std::string suffix = " (reference " + reference + ", the sandbox's test helper)";
    if (charge.paymentMethod == "DirIvUvado")
        return CustomerStep{"the customer pays at an outlet" + suffix,
                            played([sandbox, reference] { sandbox.payAtOutlet(reference); })};
    if (charge.walletQr)
        return CustomerStep{"the customer scans the code with the wallet and pays" + suffix,
                            played([sandbox, reference] { sandbox.payWalletQRCode(reference); })};
    return CustomerStep{"the customer approves the request in the wallet" + suffix,
                        played([sandbox, reference] { sandbox.approveWalletRequest(reference); })};
}

void forgetHostOrder() { hostOrder() = {}; }

bool checkoutEnded(const std::vector<std::string>& heard) {
    auto heardAs = [](const std::string& line, const char* name) { return line.rfind(name, 0) == 0; };
    for (const auto& line : heard)
        if (heardAs(line, "onSuccess: ") || heardAs(line, "errorBlock: ")) return true;
    // Else the person left with nothing that could move money: 106 on
    // onPreCompletion, or nothing more after a failure to load heard there
    // (a refused launch too) with no load since.
    for (auto line = heard.rbegin(); line != heard.rend(); ++line) {
        if (heardAs(*line, "completionBlock: ")) return false;
        if (heardAs(*line, "onPreCompletion: ")) return true;
    }
    return false;
}

namespace {

Scenario checkout(std::string name, std::string summary, CheckoutOptions options,
                  std::function<std::string(HostSession&)> play) {
    return {std::move(name), std::move(summary), [options](HostSession& s) { launchCheckout(s, options); },
            std::move(play), checkoutEnded};
}

bool rowShown(HostSession& s, const std::vector<std::string>& texts) {
    try {
        return s.driver().findRow(texts).cell != nullptr;
    } catch (const ui::DriverError&) {
        return false;
    }
}

// Taps the method row that shows `name`.
void chooseMethod(HostSession& s, const std::string& name) {
    s.waitUntil([&] { return rowShown(s, {name}) && !s.driver().progressVisible(); }, "the method " + name);
    s.act("choose \"" + name + "\"", [&] {
        auto row = s.driver().findRow({name});
        return s.driver().tap(s.driver().find<ui::Button>("selectPaymentMethod", row.cell));
    });
}

void typeCard(HostSession& s, const std::string& number) {
    s.waitForText("Card number");
    s.type("Card number", number, true);
    s.type("MM/YY", kExpiry);
    s.type("CVV", kCVV, true);
}

// The saved-card chooser: the card ending `lastFour`.
void chooseSavedCard(HostSession& s, const std::string& lastFour) {
    const std::string shown = "xxxx-" + lastFour;
    s.waitUntil([&] { return rowShown(s, {shown}); }, "the saved card " + shown);
    s.act("choose the saved card " + shown, [&] {
        auto row = s.driver().findRow({shown});
        return s.driver().tap(s.driver().find<ui::Button>(s.words(shown::kChooseCard), row.cell));
    });
    // The chooser stays open on the chosen card until the person closes it.
    s.settleFor(0.3);
    s.act("close the saved cards", [&] {
        auto crosses = s.driver().findAll<ui::Button>(s.words(shown::kClose));
        return crosses.empty() ? ui::ActResult::refused("the saved cards show no close button")
                               : s.driver().tap(crosses.front());
    });
    s.waitUntil([&] { return !rowShown(s, {shown}); }, "the saved cards to close");
}

// The CVV prompt that the confirmation brings up for a saved card.
void answerCVVPrompt(HostSession& s) {
    s.waitUntil([&] { return s.driver().alert() != nullptr; }, "the CVV prompt");
    s.answerAlert(s.words(shown::kOK), {kCVV});
}

// The amount on the line of the screen's table labelled `label` (in English).
std::optional<std::string> shownRow(HostSession& s, const std::string& label) {
    for (const auto& row : s.driver().rowTexts())
        if (row.size() >= 2 && row[0] == s.words(label)) return row[1];
    return std::nullopt;
}

// The amount on the "total" line of the screen's table.
std::string shownTotal(HostSession& s) {
    if (auto total = shownRow(s, shown::kTotal)) return *total;
    throw ScenarioFailed("the screen shows no total");
}

// The receipt's total is the one shown at Confirm.
void expectReceiptTotal(HostSession& s, const std::string& totalAtConfirm) {
    if (shownTotal(s) != totalAtConfirm)
        throw ScenarioFailed("the receipt's total " + shownTotal(s) + " is not the " + totalAtConfirm +
                             " shown at Confirm");
}

// The first amount in a text ("629.81 EGP" gives 629.81), as printed.
std::string amountIn(const std::string& text) {
    auto first = text.find_first_of("0123456789");
    if (first == std::string::npos) return "";
    auto last = text.find_first_not_of("0123456789.,", first);
    std::string number = text.substr(first, last == std::string::npos ? std::string::npos : last - first);
    number.erase(std::remove(number.begin(), number.end(), ','), number.end());
    return number;
}

// What the host concludes from its success callback's charge, as it prints
// it, each followed by the amount: paid, or still to pay in some way.
constexpr const char* kPaid = ", paid ";
constexpr const char* kPayAtOutlet = "not paid yet: pay ";

// The amount the host was told with `told` (its success callback's charge).
std::string amountToldHost(HostSession& s, const std::string& told) {
    for (auto it = s.received().rbegin(); it != s.received().rend(); ++it) {
        if (it->rfind("onSuccess: ", 0) != 0) continue;
        auto at = it->find(told);
        if (at != std::string::npos) return amountIn(it->substr(at + told.size()));
        throw ScenarioFailed("the host did not conclude \"" + told + "…\" from " + *it);
    }
    throw ScenarioFailed("the host was not told the charge");
}

// What the person saw at Confirm is what the host is told was paid, or is due.
void expectToldHost(HostSession& s, const std::string& totalAtConfirm, const std::string& told) {
    auto shown = amountIn(totalAtConfirm);
    auto amount = amountToldHost(s, told);
    const bool paid = told == kPaid;
    if (shown != amount)
        throw ScenarioFailed("the host was told " + amount + (paid ? " was paid" : " is due") + ", the screen showed " +
                             totalAtConfirm + " at Confirm");
    s.say("  (the total at Confirm, " + totalAtConfirm + (paid ? ", is what was paid)" : ", is what the host is told is due)"));
}

// Confirms, remembering the total the screen shows as the person taps.
std::string confirmShowing(HostSession& s) {
    s.waitUntil([&] { return !s.driver().progressVisible(); }, "the checkout to be ready");
    const std::string total = shownTotal(s);
    s.tap("Confirm Payment");
    return total;
}

// The receipt's amount lines add up to its total, a discount counted off.
void expectReceiptAddsUp(HostSession& s) {
    double sum = 0;
    std::optional<double> total;
    const std::string currency = " " + s.settings().currency;
    for (const auto& row : s.driver().rowTexts()) {
        if (row.size() != 2 || row[1].find(currency) == std::string::npos) continue;
        auto amount = amountIn(row[1]);
        if (amount.empty()) continue;
        auto read = readNumber(amount);
        if (!read) throw ScenarioFailed("the receipt shows the amount \"" + amount + "\", which is no number");
        double value = *read;
        if (row[0] == s.words(shown::kTotal)) {
            total = value;
        } else {
            sum += row[0] == s.words("Discount") ? -value : value;
        }
    }
    if (!total) throw ScenarioFailed("the receipt shows no total");
    if (std::abs(sum - *total) >= 0.005)
        throw ScenarioFailed("the receipt's lines add up to " + fixedNumber(sum, 2) + ", not to its total " +
                             fixedNumber(*total, 2));
}

void expectNoError(HostSession& s) {
    if (s.receivedFrom("errorBlock")) throw ScenarioFailed("the host received an error: " + s.received().back());
}

// The receipt is shown: `check` looks at it, then the person taps Done, the
// host hears the outcome and was told `totalAtConfirm` with `told` (paid, by default).
void finishOnReceipt(HostSession& s, const std::string& totalAtConfirm, const std::function<void()>& check = {},
                     const char* told = kPaid) {
    s.waitUntil(
        [&] { return s.receivedFrom("errorBlock") || !s.driver().findAll<ui::Button>(s.words("Done")).empty(); },
        "the receipt");
    s.settleFor(0.2);  // what the receipt's arrival sent to the host is printed before the next tap
    expectNoError(s);
    if (check) check();
    expectReceiptAddsUp(s);
    s.tap("Done");
    s.waitUntil([&] { return s.driver().topViewController() == s.hostScreen() && s.receivedFrom("onSuccess"); },
                "the checkout to close with the result");
    s.settleFor(0.2);
    expectNoError(s);
    if (!s.receivedFrom("onPaymentCompleted")) throw ScenarioFailed("the host heard of no payment");
    expectToldHost(s, totalAtConfirm, told);
}

std::string payByCard(HostSession& s) {
    // The card method is already chosen for a person who types a card: they type it.
    typeCard(s, kThreeDSCard);
    const std::string total = confirmShowing(s);
    s.passThreeDSecure(kOneTimeCode);
    finishOnReceipt(s, total);
    return "card paid " + total + " after 3-D Secure, receipt shown";
}

std::string payBySavedCard(HostSession& s) {
    chooseMethod(s, kCard);
    chooseSavedCard(s, "1111");
    const std::string total = confirmShowing(s);
    answerCVVPrompt(s);
    finishOnReceipt(s, total);
    return "saved card paid " + total + " after the CVV prompt";
}

std::string chooseWalletOption(HostSession& s, const std::string& title) {
    chooseMethod(s, kWallet);
    s.waitForText(title);
    s.act("choose \"" + title + "\"", [&] { return s.driver().choose(title); });
    return title;
}

// Whether a row of the screen's table reads `english` (in the session's language).
bool rowReads(HostSession& s, const std::string& english) {
    for (const auto& row : s.driver().rowTexts())
        for (const auto& text : row)
            if (text == s.words(english)) return true;
    return false;
}

// On the receipt of a wallet payment: Verify Payment straight after the
// request finds it not paid; then the customer pays (`customerPays`, told as
// `what`) and Verify Payment finds it paid.
void verifyOnReceipt(HostSession& s, const std::string& what, const std::function<void()>& customerPays) {
    s.waitUntil([&] { return rowReads(s, shown::kWalletNotPaid); }, "the receipt to say the payment is not received");
    s.tap("Verify Payment");
    // The person is told it is not paid yet, and what to do.
    s.waitForToast(shown::kWalletNotPaidYet);
    s.settleFor(0.5);
    if (rowReads(s, shown::kWalletPaid) || !rowReads(s, shown::kWalletNotPaid))
        throw ScenarioFailed("the receipt confirmed a wallet payment the customer has not made");
    s.say("  (the customer has not paid yet: the receipt still says so)");
    s.say("The customer " + what + " (the sandbox's test helper)");
    customerPays();
    s.tap("Verify Payment");
    s.waitUntil([&] { return rowReads(s, shown::kWalletPaid); }, "the receipt to confirm the wallet payment");
}

std::string payByWalletNotification(HostSession& s) {
    chooseWalletOption(s, s.words(shown::kSendNotification));
    const std::string mobile = s.words(shown::kMobileNumber);
    s.waitForText(mobile);
    s.type(mobile, kWalletMobile);
    const std::string total = confirmShowing(s);
    const SandboxTestHelpers sandbox(s.settings());
    finishOnReceipt(s, total, [&] {
        verifyOnReceipt(s, "approves the request in the wallet",
                        [&] { sandbox.approveWalletRequest(requestReference()); });
    });
    return "wallet request for " + total + " approved by the customer, payment verified on the receipt";
}

std::string payByWalletQR(HostSession& s) {
    chooseWalletOption(s, s.words(shown::kScanQR));
    const std::string total = confirmShowing(s);
    const SandboxTestHelpers sandbox(s.settings());
    finishOnReceipt(s, total, [&] {
        s.waitForText(s.words(shown::kScanToPay));
        // The code is the picture in the row that tells the person to scan it.
        auto row = s.driver().findRow({s.words(shown::kScanToPay)});
        bool pictured = false;
        for (const auto& image : s.driver().images(row.cell)) pictured = pictured || !image->data().empty();
        if (!pictured) throw ScenarioFailed("the receipt shows no QR code");
        s.say("  (the receipt shows the wallet's QR code)");
        verifyOnReceipt(s, "scans the code with the wallet and pays",
                        [&] { sandbox.payWalletQRCode(requestReference()); });
    });
    return "wallet QR code for " + total + " scanned and paid by the customer, payment verified on the receipt";
}

std::string payByReference(HostSession& s) {
    chooseMethod(s, kOutlet);
    const std::string total = confirmShowing(s);
    finishOnReceipt(s, total, {}, kPayAtOutlet);
    // The checkout has closed; the goods wait until the platform says the order is paid.
    if (hostChecksStatus(s).find(kPayAtOutlet) == std::string::npos)
        throw ScenarioFailed("the platform did not say the reference waits to be paid at an outlet");
    s.say("The customer pays reference " + requestReference() + " at an outlet (the sandbox's test helper)");
    SandboxTestHelpers(s.settings()).payAtOutlet(requestReference());
    const std::string status = hostChecksStatus(s);
    if (status.find(kPaid) == std::string::npos || amountIn(status.substr(status.find(kPaid))) != amountIn(total))
        throw ScenarioFailed("the platform did not say the order is paid " + total + ": " + status);
    return "reference for " + total + " paid at an outlet by the customer, the host's status check reads paid";
}

// The bank plan tiles under the card row; taps the second tile (the first
// pays the full amount).
void chooseInstallmentPlan(HostSession& s) {
    std::shared_ptr<ui::CollectionView> tiles;
    s.waitUntil(
        [&] {
            // The plans are the row of tiles under the card row.
            for (const auto& collection : s.driver().visible<ui::CollectionView>()) {
                if (collection->numberOfItems(0) > 1) {
                    tiles = collection;
                    return true;
                }
            }
            return false;
        },
        "the bank installment plans");
    const std::string before = shownTotal(s);
    s.act("choose the first installment plan", [&] { return s.driver().tapItem(*tiles, ui::IndexPath{0, 1}); });
    // The plan is charged with the installment method's fees: the total says so.
    s.waitUntil([&] { return shownTotal(s) != before; }, "the total of the installment plan");
}

std::string payByInstallments(HostSession& s) {
    chooseMethod(s, kCard);
    chooseSavedCard(s, "1111");
    chooseInstallmentPlan(s);
    const std::string total = confirmShowing(s);
    answerCVVPrompt(s);
    finishOnReceipt(s, total);
    return "installment plan chosen, card paid " + total;
}

std::string payWithCoupon(HostSession& s) {
    // A coupon counts with the method it was applied with, here a saved card,
    // whose charge carries it: the card first, then the coupon.
    chooseMethod(s, kCard);
    chooseSavedCard(s, "1111");
    s.type("Voucher code", kCoupon);
    s.tap("Apply");
    s.waitUntil(
        [&] { return s.receivedFrom("errorBlock") || !s.driver().findAll<ui::Button>(s.words("Remove")).empty(); },
        "the coupon to apply");
    expectNoError(s);
    const std::string total = confirmShowing(s);
    answerCVVPrompt(s);
    // The sandbox applies the coupon to the charge: what is paid is what was shown.
    finishOnReceipt(s, total, [&] { expectReceiptTotal(s, total); });
    return std::string("coupon ") + kCoupon + " applied, saved card paid " + total;
}

std::string payForDelivery(HostSession& s) {
    // The address and the courier the checkout found for it head the table.
    s.waitUntil(
        [&] {
            bool address = false, courier = false;
            for (const auto& row : s.driver().rowTexts()) {
                for (const auto& text : row) {
                    address = address || text.find("Abbas El Akkad") != std::string::npos;
                    courier = courier || text.rfind("Sandbox ", 0) == 0;
                }
            }
            return address && courier && !s.driver().progressVisible();
        },
        "the delivery address and its courier");
    chooseMethod(s, kCard);
    typeCard(s, kFrictionlessCard);
    const std::string total = confirmShowing(s);
    const std::string tax = shownRow(s, "Tax").value_or("");
    finishOnReceipt(s, total, [&] {
        // The receipt shows the same tax and total as the checkout did.
        const std::string receiptTax = shownRow(s, "Tax").value_or("");
        if (receiptTax != tax)
            throw ScenarioFailed("the receipt's tax \"" + receiptTax + "\" is not the " + tax + " shown");
        expectReceiptTotal(s, total);
    });
    return "delivered to the saved address by courier, card paid " + total + " with its tax";
}

std::string payWithPoints(HostSession& s) {
    // Points count with a saved card, whose charge carries them: the card first, then the points.
    chooseMethod(s, kCard);
    chooseSavedCard(s, "1111");
    s.waitForText(s.words(kRedeemPoints));
    const std::string before = shownTotal(s);
    s.type(kAmountToRedeem, kPointsMoney);
    s.act("tap outside the field", [&] {
        s.driver().endEditing(s.driver().topViewController()->view());
        return ui::ActResult::accepted();
    });
    s.waitUntil([&] { return shownTotal(s) != before && !s.driver().progressVisible(); }, "the points discount");
    const std::string total = confirmShowing(s);
    answerCVVPrompt(s);
    finishOnReceipt(s, total);
    // The points are spent: the sandbox's customer is made afresh, so the
    // next run finds the points this one found.
    s.say("The sandbox's customer is made afresh (the sandbox's test helper)");
    SandboxTestHelpers(s.settings()).resetCustomer();
    return std::string("points worth ") + kPointsMoney + " redeemed, saved card paid " + total +
           "; the sandbox's customer made afresh";
}

}  // namespace

std::vector<Scenario> checkoutScenarios() {
    CheckoutOptions card, saved, voucher, delivery, points;
    card.enable3Ds = true;
    saved.savedCards = true;
    saved.enable3Ds = false;
    voucher.allowVoucher = true;
    voucher.savedCards = true;
    voucher.enable3Ds = false;
    points.savedCards = true;
    points.enable3Ds = false;
    delivery.delivery = true;
    delivery.enable3Ds = false;
    return {
        checkout("card", "pay with a typed card and 3-D Secure, then the receipt", card, payByCard),
        checkout("card-saved", "pay with a saved card, answering the CVV prompt", saved, payBySavedCard),
        checkout("wallet", "pay by mobile wallet: a notification to the wallet's number", card,
                 payByWalletNotification),
        checkout("wallet-qr", "pay by mobile wallet: the QR code on the receipt", card, payByWalletQR),
        checkout("reference", "get a reference number to pay at an outlet", card, payByReference),
        checkout("installments", "choose a bank installment plan, then pay with a saved card", saved,
                 payByInstallments),
        checkout("coupon", "apply a coupon, then pay with a saved card", voucher, payWithCoupon),
        checkout("delivery", "delivery to the saved address with a courier, then pay by card", delivery,
                 payForDelivery),
        checkout("points", "redeem loyalty points, then pay the rest with a saved card", points, payWithPoints),
    };
}

}  // namespace zidedova::host
