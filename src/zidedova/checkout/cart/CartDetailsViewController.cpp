/*
 * Runs the cart screen, where the table shows whatever the view model's sectionViewModels
 * currently hold. viewDidLoad styles the outlets, registers both cell nibs, binds the observables
 * and only then starts the load, so the bindings exist before cartItems is set. Loaded cartItems
 * make the controller rebuild the sections, and the new sections reload the table; the data source
 * and delegate methods then read those sections again. Every method reaches the controller and
 * view model through controller(). Outlets are weak and are checked before each use.
 */
#include "zidedova/checkout/cart/CartDetailsViewController.h"

#include <typeinfo>
#include <vector>

#include "zidedova/checkout/cart/CartDetailsController.h"
#include "zidedova/checkout/cart/CartItemTableViewCell.h"
#include "zidedova/checkout/rows/PaymentBreakupRows.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/ui-kit/ChoosePaymentMethodHeader.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

const std::shared_ptr<CartDetailsController>& CartDetailsViewController::controller() {
    // The controller is created lazily with a fresh view model, so whichever method calls this
    // first creates it. Every later call returns the same member by reference.
    if (!controller_) controller_ = std::make_shared<CartDetailsController>(std::make_shared<CartDetailsViewModel>());
    return controller_;
}

void CartDetailsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupUI();
    registerCells();
    bindViewModel();
    // The load comes last so that the cartItems and sectionViewModels bindings are already in
    // place when the source answers.
    controller()->viewModel->loadCartDetails();
}

void CartDetailsViewController::setupUI() {
    if (backgroundView) backgroundView->setBackgroundColor(lightBackgroundColor());
    if (auto header = headerView.lock()) header->setBackgroundColor(darkBackgroundColor());
    if (auto label = headerLabel.lock()) label->setTextColor(customDarkTextColor());
    if (auto button = placeOrderButton.lock()) button->setBackgroundColor(themeColor());
}

void CartDetailsViewController::registerCells() {
    auto table = tableView.lock();
    if (!table) return;
    for (const auto& identifier :
         {CartItemTableViewCell::cellIdentifier(), PaymentBreakUpTableViewCell::cellIdentifier()}) {
        table->registerNib(ui::Nib(identifier), identifier);
    }
}

void CartDetailsViewController::bindViewModel() {
    const auto& viewModel = controller()->viewModel;
    // The closures are held by the view model, which the screen owns through its controller.
    // Capturing the screen weakly keeps them from holding it alive, and it needs the screen to be
    // owned by a shared_ptr.
    std::weak_ptr<CartDetailsViewController> weak =
        std::static_pointer_cast<CartDetailsViewController>(shared_from_this());

    bindLoadingAndErrors(*viewModel, disposeBag);
    // Any new cart lines only trigger buildSections. The sections it publishes fire the binding
    // below, which reloads the table.
    viewModel->cartItems.bind([weak](const auto&) {
        if (auto self = weak.lock()) self->controller()->buildSections();
    });
    viewModel->sectionViewModels.bind([weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableView.lock()) table->reloadData();
    });
}

void CartDetailsViewController::backButtonAction() { dismissOrPop(); }

// Ordering is not offered yet: the button is there, and does nothing.
void CartDetailsViewController::placeOrderButtonAction() {}

int CartDetailsViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(controller()->viewModel->sectionViewModels.value().size());
}

int CartDetailsViewController::numberOfRowsInSection(ui::TableView&, int section) {
    return rowCount(controller()->viewModel->sectionViewModels.value(), section);
}

std::shared_ptr<ui::TableViewCell> CartDetailsViewController::cellForRowAt(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
    auto row = rowAt(controller()->viewModel->sectionViewModels.value(), indexPath);
    auto identifier = controller()->cellIdentifier(row);
    // When the controller has no identifier for the row's type, the row is reported and an empty
    // identifier is still passed on to build the cell.
    if (!identifier) reportUnexpectedViewModelType(row.get());
    return configuredCell(table, indexPath, row, identifier.value_or(std::string()));
}

double CartDetailsViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    // Rows size themselves from their own layout instead of using a fixed height.
    return ui::automaticDimension;
}

double CartDetailsViewController::heightForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    // Out-of-range sections get no header height; with 2 sections, section 2 or -1 gives 0.
    if (section < 0 || section >= static_cast<int>(sections.size())) return 0;
    return sections[section]->sectionHeight;
}

std::shared_ptr<ui::View> CartDetailsViewController::viewForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    if (section < 0 || section >= static_cast<int>(sections.size())) return nullptr;
    const auto& model = sections[section];
    // Only enabled textOnly sections get a header view. The others return none here, while their
    // sectionHeight is still reported above.
    if (!model->isEnable || model->sectionType != SectionType::textOnly) return nullptr;
    auto header = ChoosePaymentMethodHeader::loadFromNib(model);
    if (!header) return nullptr;
    // The header's label sits 10 points above its bottom edge on this screen.
    if (auto constraint = header->bottomConstraintLabelHeader.lock()) constraint->setConstant(10);
    return header;
}

void CartDetailsViewController::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections.size())) return;
    const auto& rows = sections[indexPath.section]->rowViewModels;
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return;
    // Rows whose model does not implement ViewModelPressible ignore taps; out-of-range paths
    // return before this.
    if (auto pressible = std::dynamic_pointer_cast<ViewModelPressible>(rows[indexPath.row])) pressible->cellPressed();
}

}  // namespace zidedova
