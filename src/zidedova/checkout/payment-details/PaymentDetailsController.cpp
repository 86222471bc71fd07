/*
 * Turns the checkout view model's state into table sections and rows, and serves them to the table
 * as its data source. buildSections reads the view model together with the launch and loyalty
 * singletons, then builds the sections in a fixed order. It publishes them to sectionViewModels,
 * whose binding on the screen reloads the table. The data-source methods read only that published
 * list. Rows carry closures that hold the controller weakly and call the callback members the
 * screen assigns. The card-number, mobile-number and voucher rows keep their row, or copy the
 * typed text, across rebuilds so that input is not lost.
 */
#include "zidedova/checkout/payment-details/PaymentDetailsController.h"

#include <algorithm>
#include <typeinfo>

#include "zidedova/checkout/payment-details/CreditCardTableViewCell.h"
#include "zidedova/checkout/payment-details/DeliveryRows.h"
#include "zidedova/checkout/payment-details/InstallmentRows.h"
#include "zidedova/checkout/payment-details/PaymentMethodRows.h"
#include "zidedova/checkout/rows/PaymentBreakupRows.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/ChoosePaymentMethodHeader.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/RoundedCornerCell.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

using Rows = std::vector<std::shared_ptr<RowViewModel>>;

// A null method or a missing code gives an empty string.
std::string codeOf(const std::shared_ptr<PaymentMethods>& method) {
    return method && method->code ? *method->code : std::string();
}

// True when the code equals one of the listed codes; a null method or a missing code gives false.
bool hasCode(const std::shared_ptr<PaymentMethods>& method, std::initializer_list<const char*> codes) {
    if (!method || !method->code) return false;
    for (const char* code : codes)
        if (*method->code == code) return true;
    return false;
}

// A section model whose title is the localized text for the key.
SectionModel titled(const std::string& key) {
    SectionModel model;
    model.sectionTitle = Localized::string(key);
    return model;
}

// Marks a text field whose keystrokes already reach its row.
const int kFollowsTyping = 0;

}  // namespace

// Instances are made through create so that a shared_ptr owns them, which weak_from_this in the
// row closures requires.
std::shared_ptr<PaymentDetailsController> PaymentDetailsController::create(
    std::shared_ptr<PaymentDetailsViewModel> viewModel) {
    return std::shared_ptr<PaymentDetailsController>(new PaymentDetailsController(std::move(viewModel)));
}

PaymentDetailsController::PaymentDetailsController(std::shared_ptr<PaymentDetailsViewModel> viewModel)
    : viewModel(std::move(viewModel)) {}

// The money value of the redeemed loyalty points, or 0 when none are redeemed.
double PaymentDetailsController::redeemedPointsDiscount() {
    return LoyaltyInfo::shared().loyaltyPointsMonetary.value_or(0);
}

// ---- Sections ----

void PaymentDetailsController::buildSections() {
    // Section order: address, courier, scheduled time, payment methods, wallet options, mobile
    // number, redeem points, voucher, user data, the rounded corner, then the payment breakup.
    auto& vm = *viewModel;
    auto& launch = SDKInitializeModel::shared();
    std::vector<std::shared_ptr<SectionViewModel>> sections;
    // Every section made through add has a null final argument.
    auto add = [&](Rows rows, bool isEnable, float height, std::optional<SectionModel> model, SectionType type) {
        sections.push_back(
            std::make_shared<SectionViewModel>(std::move(rows), isEnable, height, std::move(model), type, nullptr));
    };
    // Payment-methods-only mode hides the address and courier sections.
    bool notMethodsOnly = vm.controllerType != ControllerType::paymentMethods;

    if (vm.address && notMethodsOnly) {
        auto row = std::make_shared<PaymentAddressCellViewModel>(vm.address);
        std::weak_ptr<PaymentDetailsController> weak = weak_from_this();
        row->didSelectChangeAddress = [weak] {
            auto self = weak.lock();
            if (self && self->didSelectChangeAddress) self->didSelectChangeAddress();
        };
        add({row}, true, 30, std::nullopt, SectionType::noText);
    }
    if (vm.courier && notMethodsOnly) {
        add({std::make_shared<CourierItemCellViewModel>(vm.courier)}, true, 30, std::nullopt, SectionType::noText);
    }
    if (launch.scheduledTime) {
        auto row = std::make_shared<ScheduledTimeCellViewModel>();
        row->scheduledTime = launch.scheduledTime;
        add({row}, true, 30, std::nullopt, SectionType::noText);
    }
    add(paymentMethodRows(), true, 50, titled("Choose Payment Method"), SectionType::textOnly);

    // The MWALLET method adds the wallet option row, and adds the mobile-number row only while
    // sendNotification is the wallet choice.
    if (codeOf(vm.selectedPaymentMethod) == "MWALLET" && vm.selectedPaymentMethod->code) {
        add(walletOptionRows(), false, 0, std::nullopt, SectionType::textOnly);
        if (rawValue(vm.selectedWalletPaymentMethod.value()) == "sendNotification") {
            add(mobileNumberRows(), false, 0, std::nullopt, SectionType::textOnly);
        }
    }
    // The points section needs a loyalty account with a balance of at least 0 and one of the three
    // methods selected. Example: a balance of 0 with PayUsingCC still shows it.
    auto account = vm.customerInfo.value().loyaltyAccount();
    if (account && account->balance && *account->balance >= 0 &&
        hasCode(vm.selectedPaymentMethod, {"PayUsingCC", "Loyalty", "CashAccount"})) {
        sections.push_back(std::make_shared<HeaderRedeemPointsViewModel>(
            redeemPointsRows(), true, 100, titled("Redeem Points"), SectionType::textWithArrow, nullptr));
    }
    // The voucher section is hidden in avl mode or when the launch does not allow vouchers.
    // Otherwise it shows either the applied row or the input row with its dim flag.
    if (!vm.avlMode && launch.allowVoucher) {
        if (vm.isVoucherApplied.value()) {
            add(voucherAppliedRows(), true, 100, titled("Add Voucher"), SectionType::textOnly);
        } else {
            sections.push_back(std::make_shared<SectionViewModel>(addVoucherRows(), true, 100, titled("Add Voucher"),
                                                                  SectionType::textOnly, nullptr, vm.addVoucherDimmed));
        }
    }
    if (vm.avlMode) add(avlFieldsRows(), true, 100, titled("User data"), SectionType::textOnly);
    add({std::make_shared<RoundedCornerCellViewModel>(vm.cellBackgroundColor)}, true, 50, std::nullopt,
        SectionType::noText);
    add(paymentBreakupRows(), false, 0, std::nullopt, SectionType::noText);

    // Publishing the list makes the screen reload the table.
    vm.sectionViewModels.setValue(std::move(sections));
}

// In avl mode the merchant's own list is cut down to PayUsingCC in place, so later rebuilds see
// only that method.
Rows PaymentDetailsController::paymentMethodRows() {
    auto& vm = *viewModel;
    auto& merchant = vm.merchantInfo;
    if (vm.avlMode && merchant && merchant->paymentMethods) {
        std::vector<std::shared_ptr<PaymentMethods>> cards;
        for (const auto& method : *merchant->paymentMethods)
            if (codeOf(method) == "PayUsingCC") cards.push_back(method);
        merchant->paymentMethods = std::move(cards);
    }
    if (!merchant || !merchant->paymentMethods) return {};
    // A copy: choosing the card method below rebuilds the sections, and the
    // screen may replace the merchant's list meanwhile.
    const auto methods = *merchant->paymentMethods;
    // A typed card, whether or not the customer has a token.
    const bool typesCard = PaymentDetailsViewModel::paysByTypedCard();
    Rows rows;
    std::weak_ptr<PaymentDetailsController> weak = weak_from_this();
    for (const auto& method : methods) {
        std::string code = codeOf(method);
        // Methods whose code is not in handledPaymentMethods get no row.
        if (std::find(handledPaymentMethods.begin(), handledPaymentMethods.end(), code) == handledPaymentMethods.end())
            continue;
        bool isCard = code == "PayUsingCC";
        // When nothing is selected, typing a card number selects the card method. The callback
        // rebuilds the sections inside this loop, and the nested rebuild sees the card already
        // selected, so it does not select it again.
        if (isCard && !vm.selectedPaymentMethod && typesCard && didSelectPaymentMethod) {
            auto choose = didSelectPaymentMethod;
            choose(method);
        }
        auto row = std::make_shared<PaymentMethodCellViewModel>(method, vm.selectedPaymentMethod,
                                                                isCard ? vm.selectedCard : std::nullopt);
        // A tap selects the method first. For the card, it then opens the card options, but only
        // when the launch pays with a card token.
        row->didSelectPaymentMethod = [weak, isCard](const std::shared_ptr<PaymentMethods>& chosen) {
            auto self = weak.lock();
            if (!self) return;
            if (self->didSelectPaymentMethod) {
                auto choose = self->didSelectPaymentMethod;
                choose(chosen);
            }
            if (isCard && SDKInitializeModel::shared().paymentWithCardToken == true && self->cardOptionsSelected) {
                auto open = self->cardOptionsSelected;
                open();
            }
        };
        rows.push_back(row);
        // The card number and plan rows appear only under the card row, and only while the card is
        // the selected method.
        if (!isCard || codeOf(vm.selectedPaymentMethod) != "PayUsingCC") continue;
        if (typesCard) {
            // One row holds the typed card through every rebuild: the cell keeps
            // writing into the row it shows until the table reloads, and a
            // rebuild may come between (leaving the transfer amount for the card
            // number does it), so a copy would miss the keystrokes in between.
            if (!creditCardNumberRowVM) {
                creditCardNumberRowVM = std::make_shared<CreditCardTableCellViewModel>(std::nullopt, std::nullopt,
                                                                                       std::nullopt, std::nullopt);
            }
            rows.push_back(creditCardNumberRowVM);
        }
        // The plan strip is shown only when plans are offered, and it is given the current charge
        // amount.
        if (auto offered = vm.offeredInstallmentPlans(); !offered.empty()) {
            auto plans = std::make_shared<InstallmentsCellViewModel>(std::move(offered), vm.chargeAmount());
            // The strip shows the plan that will be charged, also after a rebuild.
            plans->selectedPlan = vm.selectedInstallmentPlan;
            // A plan changes what is charged (its method's fees): the lines follow it.
            plans->didSelectInstallmentPlan = [weak](const InstallmentPlans& plan) {
                auto self = weak.lock();
                if (!self) return;
                self->viewModel->selectedInstallmentPlan = plan;
                self->buildSections();
            };
            rows.push_back(plans);
        }
    }
    return rows;
}

// Picking an option sets selectedWalletPaymentMethod, whose binding on the screen rebuilds the
// sections.
Rows PaymentDetailsController::walletOptionRows() {
    std::weak_ptr<PaymentDetailsViewModel> weakModel = viewModel;
    auto row = std::make_shared<WalletPaymentOptionsCellViewModel>(
        Localized::string("send_notification"), Localized::string("scan_qr"),
        viewModel->selectedWalletPaymentMethod.value(), [weakModel](WalletPaymentMethods choice) {
            if (auto model = weakModel.lock()) model->selectedWalletPaymentMethod.setValue(choice);
        });
    return {row};
}

Rows PaymentDetailsController::mobileNumberRows() {
    // What the customer typed survives a rebuild (customer information, plans
    // or a discount arriving in the background).
    std::optional<std::string> typed = mobileNumberRowVM ? mobileNumberRowVM->inputValue : std::nullopt;
    // The row is new on every rebuild. Keystrokes reach its inputValue through the editingChanged
    // action that cellForRowAt adds.
    mobileNumberRowVM = std::make_shared<TextInputCellViewModel>(Localized::string("mobile_number"), typed, std::any(),
                                                                 ui::KeyboardType::phonePad, false, false, false);
    return {mobileNumberRowVM};
}

Rows PaymentDetailsController::redeemPointsRows() {
    auto& vm = *viewModel;
    // The points row is made afresh on each rebuild from the current total, the selected method
    // and the voucher flag.
    pointsToRedeemCellViewModel = std::make_shared<PointsToRedeemCellViewModel>(
        std::string(), std::string(), ui::KeyboardType::decimalPad, vm.getTotalAmount(), vm.selectedPaymentMethod,
        vm.isVoucherApplied.value());
    std::weak_ptr<PaymentDetailsController> weak = weak_from_this();
    // Clears the stored voucher. If one was applied, it shows a toast and sets the flag to false,
    // and that binding restores the points discount and rebuilds. The sections are then rebuilt
    // once more.
    pointsToRedeemCellViewModel->clearVoucher = [weak] {
        auto self = weak.lock();
        if (!self) return;
        LoyaltyInfo::shared().voucher = nullptr;
        if (self->viewModel->isVoucherApplied.value()) {
            showToast(Localized::string("Voucher cleared, You can't use Loyalty and Voucher together"));
            self->viewModel->isVoucherApplied.setValue(false);
        }
        self->buildSections();
    };
    pointsToRedeemCellViewModel->applyPointsDiscount = [weak](double money) {
        auto self = weak.lock();
        if (!self) return;
        // The discount is set only when the amount differs, so repeating the same amount causes no
        // rebuild through the discount's change handler.
        if (money != self->viewModel->discount.value()) self->viewModel->discount.setValue(money);
    };
    return {pointsToRedeemCellViewModel};
}

Rows PaymentDetailsController::addVoucherRows() {
    // What is being typed survives a rebuild of the table.
    std::string typed = addVoucherCellViewModel ? addVoucherCellViewModel->typed : std::string();
    addVoucherCellViewModel = std::make_shared<AddVoucherCellViewModel>();
    addVoucherCellViewModel->typed = std::move(typed);
    addVoucherCellViewModel->dimmed = viewModel->addVoucherDimmed;
    std::weak_ptr<PaymentDetailsController> weak = weak_from_this();
    // Forwards the typed code to validateCouponAction, which the screen sets.
    addVoucherCellViewModel->validateCouponButtonAction = [weak](const std::string& code) {
        auto self = weak.lock();
        if (self && self->validateCouponAction) self->validateCouponAction(code);
    };
    return {addVoucherCellViewModel};
}

Rows PaymentDetailsController::voucherAppliedRows() {
    // The typed code now applies; once it no longer does, the field is empty again.
    if (addVoucherCellViewModel) addVoucherCellViewModel->typed.clear();
    voucherAppliedCellViewModel = std::make_shared<VoucherAppliedCellViewModel>();
    // The applied row shows the current discount. Example: a discount of 20 shows 20.
    voucherAppliedCellViewModel->voucherValue = viewModel->discount.value();
    std::weak_ptr<PaymentDetailsController> weak = weak_from_this();
    voucherAppliedCellViewModel->removeVoucherButtonAction = [weak] {
        auto self = weak.lock();
        if (self && self->removeVoucherAction) self->removeVoucherAction();
    };
    return {voucherAppliedCellViewModel};
}

Rows PaymentDetailsController::avlFieldsRows() {
    avlFieldsCellViewModel = std::make_shared<AVLFieldsCellViewModel>();
    std::weak_ptr<PaymentDetailsController> weak = weak_from_this();
    // Saving an amount stores it together with its refusal text and rebuilds. Saving the sender
    // name does not rebuild.
    avlFieldsCellViewModel->saveAmount = [weak](double amount, const std::string& refusal) {
        auto self = weak.lock();
        if (!self) return;
        self->viewModel->avlAmount = amount;
        self->viewModel->avlAmountRefusal = refusal;
        self->buildSections();
    };
    avlFieldsCellViewModel->saveSenderName = [weak](const std::string& name) {
        if (auto self = weak.lock()) self->viewModel->avlSenderName = name;
    };
    avlFieldsCellViewModel->saveTransactionPurpose = [weak](const std::string& purpose) {
        // Setting the purpose runs the screen's binding, which rebuilds the sections.
        if (auto self = weak.lock()) self->viewModel->avlTransactionPurpose.setValue(purpose);
    };
    avlFieldsCellViewModel->transactionPurposeTapped = [weak] {
        if (auto self = weak.lock()) self->viewModel->transactionPurposesTapped.setValue(true);
    };
    // Only a non-empty chosen purpose replaces the cell's purpose text.
    if (!viewModel->avlTransactionPurpose.value().empty()) {
        avlFieldsCellViewModel->transactionPurposeText = viewModel->avlTransactionPurpose.value();
    }
    return {avlFieldsCellViewModel};
}

Rows PaymentDetailsController::paymentBreakupRows() {
    auto& vm = *viewModel;
    auto& launch = SDKInitializeModel::shared();
    const ui::Color background = vm.cellBackgroundColor;
    double subtotal = vm.itemsSubtotal();  // puts the one beneficiary-wallet item in place first
    // Fees are worked out from the subtotal.
    double fees = vm.feeInCents(subtotal);
    double tax = vm.itemsTax();
    double delivery = 0;
    // Only the first delivery option counts: its tax is added to the items' tax, and its shipping
    // fees become the delivery amount.
    if (vm.courier && vm.courier->deliveryDataModelObjects && !vm.courier->deliveryDataModelObjects->empty()) {
        if (const auto& option = vm.courier->deliveryDataModelObjects->front()) {
            tax += option->tax.value_or(0);
            delivery = option->shippingFees.value_or(0);
        }
    }
    double discount = vm.discount.value();
    const auto& merchant = launch.merchant;
    std::optional<std::string> serviceType = merchant ? merchant->serviceType : std::nullopt;

    Rows lines;
    auto amountLine = [&](const std::string& key, double price) {
        lines.push_back(
            std::make_shared<PaymentBreakupCellViewModel>(Localized::string(key), price, false, background));
    };
    auto textLine = [&](const std::string& key, const std::string& value) {
        lines.push_back(std::make_shared<PaymentBreakupCellViewModel>(
            Localized::string(key), std::optional<std::string>(value), false, background));
    };
    // Avl mode and anonymous mode show neither the branch nor a zero redeemed line.
    bool full = !vm.avlMode && !vm.anonymousMode;
    if (full && merchant && merchant->branch) textLine("branch", *merchant->branch);
    // A discount taken off the total is always a line of its own, so that the lines add up to it.
    if (full || discount > 0) amountLine("redeemed", discount);
    if (serviceType) textLine("serviceType", serviceTypeText(*serviceType));
    amountLine("subtotal", subtotal);
    if (vm.courier) {
        // The fee line is labelled by service type. Types other than these three get no fee line.
        if (serviceType == "DELIVERY") {
            amountLine("deliveryFees", delivery);
        } else if (serviceType == "PICKUP" || serviceType == "DINING_IN") {
            amountLine("pickUpFees", delivery);
        }
    }
    if (tax > 0) amountLine("tax", tax);
    if (fees > 0) {
        // Looked up once, as on the receipt: a text is not a key.
        lines.push_back(
            std::make_shared<PaymentBreakupCellViewModel>(Localized::string("Razuz Fees"), fees, false, background));
    }
    // Example: subtotal 100, fees 2, delivery 15, tax 5 and discount 10 give a total of 112.
    amountLine("total", subtotal + fees + delivery + tax - discount);
    return lines;
}

// ---- Cells ----

namespace {

// The cells this table shows; each is its own layout and reuse identifier.
constexpr std::string_view kCellNames[] = {
    "PointsToRedeemTableViewCell",       "PaymentMethodTableViewCell",  "PaymentBreakUpTableViewCell",
    "WalletPaymentOptionsTableViewCell", "TextInputTableViewCell",      "InstallmentsTableViewCell",
    "valUInstallmentsTableViewCell",     "CreditCardTableViewCell",     "PaymentAddressTableViewCell",
    "CourierItemTableViewCell",          "ScheduledTimeTableViewCell",  "RoundedCornerCell",
    "AddVoucherTableViewCell",           "VoucherAppliedTableViewCell", "AVLFieldsCell"};

}  // namespace

// An unknown or empty name is reported and returned as an empty string, which cellForRowAt turns
// into an empty cell.
std::string PaymentDetailsController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    // Asked for every row on every layout pass: the row names its cell.
    std::string name = row ? row->cellIdentifier() : std::string();
    if (std::find(std::begin(kCellNames), std::end(kCellNames), name) != std::end(kCellNames)) return name;
    reportUnexpectedViewModelType(row.get());
    return "";
}

void PaymentDetailsController::registerCells(ui::TableView& table) {
    // Each nib is registered under its own name, so a row's identifier picks both its layout and
    // its reuse queue.
    for (std::string_view name : kCellNames) table.registerNib(ui::Nib(std::string(name)), std::string(name));
    table.setSectionHeaderHeight(ui::automaticDimension);
    table.setEstimatedSectionHeaderHeight(70);
}

// An index out of range gives null instead of a failed lookup.
std::shared_ptr<SectionViewModel> PaymentDetailsController::section(size_t index) const {
    const auto& sections = viewModel->sectionViewModels.value();
    return index < sections.size() ? sections[index] : nullptr;
}

std::shared_ptr<RowViewModel> PaymentDetailsController::row(const ui::IndexPath& indexPath) const {
    auto s = section(static_cast<size_t>(indexPath.section));
    // A negative row or one past the end gives null.
    if (!s || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= s->rowViewModels.size()) return nullptr;
    return s->rowViewModels[static_cast<size_t>(indexPath.row)];
}

int PaymentDetailsController::numberOfSections(ui::TableView&) {
    return static_cast<int>(viewModel->sectionViewModels.value().size());
}

int PaymentDetailsController::numberOfRowsInSection(ui::TableView&, int index) {
    auto s = section(static_cast<size_t>(index));
    return s ? static_cast<int>(s->rowViewModels.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> PaymentDetailsController::cellForRowAt(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    auto model = row(indexPath);
    std::string identifier = model ? cellIdentifier(model) : std::string();
    // A row with no identifier is never dequeued.
    auto cell = identifier.empty() ? nullptr : table.dequeueReusableCell(identifier, indexPath);
    if (!cell) return ui::make<ui::TableViewCell>();  // shows nothing
    if (auto input = std::dynamic_pointer_cast<TextInputTableViewCell>(cell)) {
        // Each keystroke reaches the row, so a rebuild while the customer types
        // (customer information, plans or a discount arriving) keeps the text.
        auto field = input->inputTextField.lock();
        // Reused cells keep their field, so the mark ensures the action is added once per field.
        // The action writes to whatever row the cell shows at that moment.
        if (field && !field->associatedObject(&kFollowsTyping)) {
            std::weak_ptr<TextInputTableViewCell> weakCell = input;
            field->addAction(ui::ControlEvent::editingChanged, [weakCell](ui::Control& sender) {
                auto owner = weakCell.lock();
                auto* typed = dynamic_cast<ui::TextField*>(&sender);
                if (owner && owner->viewModel && typed) owner->viewModel->inputValue = typed->textOrEmpty();
            });
            field->setAssociatedObject(&kFollowsTyping, true);
        }
    }
    // Cells that are not CellConfigurable are returned without being set up.
    if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(model);
    cell->layoutIfNeeded();
    return cell;
}

std::shared_ptr<ui::View> PaymentDetailsController::viewForHeaderInSection(ui::TableView&, int index) {
    auto s = section(static_cast<size_t>(index));
    // Disabled sections and sections with no type get no header view, although their height still
    // comes from the section.
    if (!s || !s->isEnable || !s->sectionType) return nullptr;
    switch (*s->sectionType) {
    // textOnly loads the standard header, textWithArrow loads the points header, noText gets a
    // plain white view, and addAddress gets no header.
    case SectionType::textOnly:
        return ChoosePaymentMethodHeader::loadFromNib(s);
    case SectionType::textWithArrow:
        return HeaderRedeemPoints::loadFromNib(s);
    case SectionType::noText: {
        auto plain = ui::make<ui::View>();
        plain->setBackgroundColor(ui::Color::white());
        return plain;
    }
    case SectionType::addAddress:
        return nullptr;
    }
    return nullptr;
}

double PaymentDetailsController::heightForHeaderInSection(ui::TableView&, int index) {
    auto s = section(static_cast<size_t>(index));
    return s ? s->sectionHeight : 0;
}

double PaymentDetailsController::heightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    auto model = row(indexPath);
    if (!model) return ui::automaticDimension;
    const RowViewModel& shown = *model;
    // typeid matches the exact dynamic type, so subclasses of these four fall through to the
    // automatic height.
    const std::type_info& type = typeid(shown);
    if (type == typeid(InstallmentsCellViewModel)) return 160;
    if (type == typeid(valUInstallmentsCellViewModel)) return 150;
    if (type == typeid(CreditCardTableCellViewModel)) return 110;
    if (type == typeid(CourierItemCellViewModel)) return 105;
    return ui::automaticDimension;
}

void PaymentDetailsController::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    // Only rows that implement ViewModelPressible react to a tap.
    if (auto pressible = std::dynamic_pointer_cast<ViewModelPressible>(row(indexPath))) pressible->cellPressed();
}

}  // namespace zidedova
