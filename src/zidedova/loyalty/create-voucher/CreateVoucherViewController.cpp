/*
 * Runs the voucher screen. On load it makes the table use the screen as its delegate and data
 * source, binds the view model's streams, and starts fetching the customer info and the offers.
 * Each change to the offers or the customer info rebuilds the sections, and each new section list
 * reloads the table. A tap on a tile reaches createVoucher through the controller's
 * didClickCreateVoucher. The purchase reply then shows the pop-up with the code, clears the cached
 * points and tells the host through LaunchChannels.
 */
#include "zidedova/loyalty/create-voucher/CreateVoucherViewController.h"

#include <typeinfo>

#include "zidedova/core/AmountText.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/loyalty/LoyaltyScenes.h"
#include "zidedova/loyalty/LoyaltyTexts.h"
#include "zidedova/loyalty/create-voucher/CreateVoucherController.h"
#include "zidedova/loyalty/create-voucher/CreateVoucherPopUpViewController.h"
#include "zidedova/loyalty/create-voucher/ProgramVouchersTableViewCell.h"
#include "zidedova/loyalty/create-voucher/TotalPointsTableViewCell.h"
#include "zidedova/loyalty/create-voucher/VoucherValuesHeader.h"
#include "zidedova/platform/foundation/DateFormatting.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Pasteboard.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/IntrinsicTableView.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

const std::shared_ptr<CreateVoucherController>& CreateVoucherViewController::controller() {
    // The controller is made on the first call, so every path that goes through controller()
    // shares one view model.
    if (!controller_) controller_ = std::make_shared<CreateVoucherController>(std::make_shared<LoyaltyViewModel>());
    return controller_;
}

void CreateVoucherViewController::loadView() { loadCreateVoucherScene(*this); }

void CreateVoucherViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupColors();
    setupTexts();
    // The bindings are made before the fetches start, so the fetch results find their observers
    // already in place.
    bindViewModel();
    registerCells();
    const auto& viewModel = controller()->viewModel;
    viewModel->fetchCustomerInfo();
    viewModel->fetchProgramVouchers();
    if (auto table = tableView.lock()) {
        // shared_from_this requires the screen to be owned by a shared_ptr. The two casts pick out
        // the delegate base and the data source base of this one object.
        auto self = std::static_pointer_cast<CreateVoucherViewController>(shared_from_this());
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setEstimatedRowHeight(100);
        // Automatic row height with an estimate of 100 lets each cell size itself. heightForRowAt
        // returns the same automatic value.
        table->setRowHeight(ui::automaticDimension);
        table->setTableHeaderView(nullptr);
    }
}

void CreateVoucherViewController::backButtonAction() { dismissOrPop(); }

void CreateVoucherViewController::setupColors() {
    if (backgroundView) backgroundView->setBackgroundColor(ui::Color::white());
    if (auto header = headerView.lock()) header->setBackgroundColor(darkBackgroundColor());
    if (auto label = labelHeader.lock()) label->setTextColor(customDarkTextColor());
}

void CreateVoucherViewController::setupTexts() {
    if (auto label = labelHeader.lock()) label->setText(Localized::string("create_voucher"));
}

void CreateVoucherViewController::bindViewModel() {
    const auto& companion = controller();
    const auto& viewModel = companion->viewModel;
    std::weak_ptr<CreateVoucherViewController> weak =
        std::static_pointer_cast<CreateVoucherViewController>(shared_from_this());

    bindLoading(*viewModel);
    // Errors are observed on the main scheduler because handleError shows a toast. The
    // subscription lasts as long as disposeBag.
    rx::disposed(viewModel->error.observeOn(rx::MainScheduler::instance()).subscribe(&handleError), disposeBag);
    // Both the offers and the customer info rebuild the sections, since the tiles and the summary
    // draw on them. Each closure captures only a weak handle, so the view model's bindings do not
    // keep the screen alive.
    viewModel->programVouchers.bind([weak](const auto&) {
        if (auto self = weak.lock()) self->controller()->buildSections();
    });
    viewModel->sectionViewModels.bind([weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableView.lock()) table->reloadData();
    });
    // Assigning replaces any earlier handler, so only this screen receives the taps on tiles.
    companion->didClickCreateVoucher = [weak](const ProgramVouchersModel& offer) {
        if (auto self = weak.lock()) self->createVoucher(offer);
    };
    rx::disposed(viewModel->voucherSubmitionResponse.observeOn(rx::MainScheduler::instance())
                     .subscribe([weak](const VoucherSubmitionResponse& reply) {
                         if (auto self = weak.lock()) self->handleVoucherSubmission(reply);
                     }),
                 disposeBag);
    viewModel->customerInfo.bind([weak](const auto&) {
        if (auto self = weak.lock()) self->controller()->buildSections();
    });
}

void CreateVoucherViewController::registerCells() {
    auto table = tableView.lock();
    if (!table) return;
    table->registerNib(ui::Nib("TotalPointsTableViewCell"), "TotalPointsTableViewCell");
    table->registerNib(ui::Nib(ProgramVouchersTableViewCell::cellIdentifier()),
                       ProgramVouchersTableViewCell::cellIdentifier());
}

void CreateVoucherViewController::handleError(const std::shared_ptr<RazuzError>& error) {
    if (!error) return;
    showToast(failureText(error));
    LaunchChannels::shared().error.onNext(error);
}

void CreateVoucherViewController::createVoucher(const ProgramVouchersModel& offer) {
    const auto& viewModel = controller()->viewModel;
    // Without a loyalty account nothing can be bought: the person gets a toast and no request is
    // sent.
    auto account = viewModel->customerInfo.value().loyaltyAccount();
    if (!account) {
        showToast(Localized::string("Loyalty Account Not Found"));
        return;
    }
    // A tap while a purchase is on its way is ignored by the view model.
    if (viewModel->buyVoucher(offer, *account)) offerBought_ = offer;
}

void CreateVoucherViewController::handleVoucherSubmission(const VoucherSubmitionResponse& reply) {
    // An empty displayable code shows a toast in place of the pop-up. The refresh and the success
    // event below still run in both cases.
    if (displayableText(reply.pmtInfoValDataModel.discountInfo.promoCode).empty()) {
        showToast(Localized::string("Couldn't get coupon code"));
    } else {
        showCreatedVoucherPopUp(reply.pmtInfoValDataModel);
    }
    // The points have changed: the next reader fetches them again, and the
    // summary here follows the new balance.
    LoyaltyInfo::shared().customerInfo.reset();
    controller()->viewModel->refreshCustomerInfo();
    // The voucher is bought: the host that presented the screen hears of it.
    LaunchChannels::shared().success.onNext(std::any(reply));
}

namespace {

// What the bought voucher is worth, as its offer states it: a percentage for a
// percentage offer, else an amount in the configured currency.
std::string boughtValueText(const std::optional<ProgramVouchersModel>& offer, int64_t amount) {
    // Null when there is no offer or the offer has no gift; that case falls through to the
    // currency text.
    const Gift* gift = offer && offer->gift ? &*offer->gift : nullptr;
    // For example, a DISCOUNT gift of type PERCENTAGE with amount 15 gives "15%". Any other offer
    // gives amountWithCurrency(15).
    if (gift && gift->giftType == "DISCOUNT" && gift->discountType == "PERCENTAGE") return std::to_string(amount) + "%";
    return amountWithCurrency(static_cast<double>(amount));
}

}  // namespace

void CreateVoucherViewController::showCreatedVoucherPopUp(const PmtInfoValDataModel& data) {
    // In the language the person reads the screens in, with the digits every
    // other number of the screens is written in.
    const auto locale = RazuzSDKConfigurationManager::shared().textLanguage() + "@numbers=latn";
    // transactionCreationDate is in milliseconds. The pattern gives the day, the month name and
    // the year, then a bar, then a 12-hour time with AM or PM.
    const auto date = toString(foundation::dateFromMilliseconds(static_cast<double>(data.transactionCreationDate)),
                               "d MMMM, yyyy | h:mm a", locale);
    std::string name;
    // With no customer or no name, the body gets an empty name.
    if (const auto& customer = SDKInitializeModel::shared().customer) name = customer->customerName.value_or("");
    // The platform's code as a person reads it; what is copied is the whole
    // code, without what would make it read or paste as another.
    const auto code = displayableText(data.discountInfo.promoCode, std::string::npos);
    const auto body = Localized::format(
        "created_voucher_body",
        {name, boughtValueText(offerBought_, data.discountInfo.discountAmount), displayableText(code)});
    // The closure captures the full code by value, so Copy Code still copies it after the screen's
    // state changes.
    CreateVoucherPopUpViewController::present(shared_from_this(), Localized::string("Offer Value"), date, body,
                                              Localized::string("Copy Code"), [code] {
                                                  ui::Pasteboard::general().setString(code);
                                                  showToast(Localized::string("copied_to_clipboard"));
                                              });
}

int CreateVoucherViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(controller()->viewModel->sectionViewModels.value().size());
}

int CreateVoucherViewController::numberOfRowsInSection(ui::TableView&, int section) {
    return rowCount(controller()->viewModel->sectionViewModels.value(), section);
}

std::shared_ptr<ui::TableViewCell> CreateVoucherViewController::cellForRowAt(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    // at() throws if the table asks for a row the current sections lack. The reload on each new
    // section list keeps the table in step with the sections.
    const auto& row = sections.at(indexPath.section)->rowViewModels.at(indexPath.row);
    auto identifier = controller()->cellIdentifier(row);
    if (!identifier) {
        // A row this screen cannot draw is reported, and a blank cell stands in for it.
        reportUnexpectedViewModelType(row.get());
        return std::make_shared<ui::TableViewCell>();
    }
    auto cell = table.dequeueReusableCell(*identifier, indexPath);
    if (!cell) return std::make_shared<ui::TableViewCell>();
    if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(row);
    // The cell takes the table's width before layout, so self-sizing measures it at the width it
    // will have.
    cell->setFrame(table.bounds());
    cell->layoutIfNeeded();
    return cell;
}

double CreateVoucherViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::automaticDimension;
}

std::shared_ptr<ui::View> CreateVoucherViewController::viewForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    if (section < 0 || section >= static_cast<int>(sections.size())) return nullptr;
    const auto& model = sections[section];
    // Only an enabled, text-only section gets a header. Among the sections buildSections makes,
    // that is the offers section.
    if (!model->isEnable || model->sectionType != SectionType::textOnly) return nullptr;
    auto header = VoucherValuesHeader::loadFromNib(model);
    if (!header) return nullptr;
    if (auto constraint = header->bottomConstraintLabelHeader.lock()) constraint->setConstant(10);
    return header;
}

double CreateVoucherViewController::heightForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    if (section < 0 || section >= static_cast<int>(sections.size())) return 0;
    // The height comes from the section model: 0 for the summary and 100 for the offers section,
    // as buildSections makes them.
    return sections[section]->sectionHeight;
}

}  // namespace zidedova
