#include "zidedova/checkout/cart/CartDetailsViewController.h"

#include <typeinfo>
#include <vector>

#include "zidedova/checkout/cart/CartDetailsController.h"
#include "zidedova/checkout/cart/CartItemTableViewCell.h"
#include "zidedova/checkout/table/PaymentBreakupRows.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/ui-kit/ChoosePaymentMethodHeader.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

const std::shared_ptr<CartDetailsController>& CartDetailsViewController::controller() {
    if (!controller_) controller_ = std::make_shared<CartDetailsController>(std::make_shared<CartDetailsViewModel>());
    return controller_;
}

void CartDetailsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupUI();
    registerCells();
    bindViewModel();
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
    std::weak_ptr<CartDetailsViewController> weak =
        std::static_pointer_cast<CartDetailsViewController>(shared_from_this());

    viewModel->isLoading.bind([](bool loading) {
        if (loading) {
            Loader::shared().show();
        } else {
            Loader::shared().hide();
        }
    });
    rx::disposed(viewModel->error.observeOn(rx::MainScheduler::instance())
                     .subscribe([](const std::shared_ptr<RazuzError>& error) {
                         if (!error) return;
                         showToast(error->message.value_or(""));
                         FrameworkHelper::shared().error.onNext(error);
                     }),
                 disposeBag);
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
    if (!identifier) reportUnexpectedViewModelType(row.get());
    return configuredCell(table, indexPath, row, identifier.value_or(std::string()));
}

double CartDetailsViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::automaticDimension;
}

double CartDetailsViewController::heightForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    if (section < 0 || section >= static_cast<int>(sections.size())) return 0;
    return sections[section]->sectionHeight;
}

std::shared_ptr<ui::View> CartDetailsViewController::viewForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    if (section < 0 || section >= static_cast<int>(sections.size())) return nullptr;
    const auto& model = sections[section];
    if (!model->isEnable || model->sectionType != SectionType::textOnly) return nullptr;
    auto header = ChoosePaymentMethodHeader::loadFromNib(model);
    if (!header) return nullptr;
    if (auto constraint = header->bottomConstraintLabelHeader.lock()) constraint->setConstant(10);
    return header;
}

void CartDetailsViewController::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections.size())) return;
    const auto& rows = sections[indexPath.section]->rowViewModels;
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return;
    if (auto pressible = std::dynamic_pointer_cast<ViewModelPressible>(rows[indexPath.row])) pressible->cellPressed();
}

namespace {

using ui::Rect;

template <class T>
std::shared_ptr<ui::Button> actionButton(const std::shared_ptr<T>& owner, Rect frame, void (T::*action)()) {
    auto button = ui::make<ui::Button>(frame);
    button->addTarget(owner, action, ui::ControlEvent::touchUpInside);
    return button;
}

std::shared_ptr<ui::Label> label(ui::View& parent, Rect frame) {
    auto made = ui::make<ui::Label>(frame);
    parent.addSubview(made);
    return made;
}

// Picture on the left; name, description and line price beside it; the
// quantity between its minus and plus buttons on the right.
std::vector<std::shared_ptr<ui::View>> cartItemCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<CartItemTableViewCell>(Rect(0, 0, 390, 112));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 96));
    cell->contentView()->addSubview(base);
    auto image = ui::make<ui::ImageView>(Rect(8, 8, 80, 80));
    base->addSubview(image);
    auto title = label(*base, Rect(100, 8, 150, 22));
    auto description = label(*base, Rect(100, 34, 150, 22));
    auto price = label(*base, Rect(100, 62, 150, 22));
    auto minus = actionButton(cell, Rect(258, 34, 28, 28), &CartItemTableViewCell::subtractQuantityButtonAction);
    minus->setTitle(std::string("-"), ui::ControlState::normal);
    minus->setAccessibilityIdentifier("decreaseQuantity");
    auto quantity = label(*base, Rect(288, 34, 30, 28));
    quantity->setTextAlignment(ui::TextAlignment::center);
    auto plus = actionButton(cell, Rect(320, 34, 28, 28), &CartItemTableViewCell::addQuantityButtonAction);
    plus->setTitle(std::string("+"), ui::ControlState::normal);
    plus->setAccessibilityIdentifier("increaseQuantity");
    base->addSubview(minus);
    base->addSubview(plus);
    auto line = ui::make<ui::View>(Rect(0, 95, 358, 1));
    base->addSubview(line);
    cell->baseView = base;
    cell->productImageView = image;
    cell->titleLabel = title;
    cell->descriptionLabel = description;
    cell->priceLabel = price;
    cell->quantityLabel = quantity;
    cell->divider = line;
    return {cell};
}

void loadCartScene(ui::ViewController& controller) {
    auto& screen = static_cast<CartDetailsViewController&>(controller);
    auto self = std::static_pointer_cast<CartDetailsViewController>(screen.shared_from_this());
    auto bounds = ui::Screen::main().bounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    root->addSubview(background);
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto back = actionButton(self, Rect(8, 50, 44, 44), &CartDetailsViewController::backButtonAction);
    back->setImage(ImageClass::image("back"), ui::ControlState::normal);
    back->setAccessibilityIdentifier("back");
    header->addSubview(back);
    auto title = label(*header, Rect(60, 56, width - 120, 30));
    title->setText(Localized::string("cart"));
    title->setTextAlignment(ui::TextAlignment::center);
    root->addSubview(header);
    auto table = ui::make<ui::TableView>(Rect(0, 100, width, bounds.height() - 190));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    root->addSubview(table);
    auto placeOrder = actionButton(self, Rect(20, bounds.height() - 80, width - 40, 50),
                                   &CartDetailsViewController::placeOrderButtonAction);
    placeOrder->setTitle(Localized::string("place_order"), ui::ControlState::normal);
    root->addSubview(placeOrder);
    screen.backgroundView = background;
    screen.headerView = header;
    screen.headerLabel = title;
    screen.tableView = table;
    screen.placeOrderButton = placeOrder;
    screen.setView(root);
}

}  // namespace

void registerCartScreen() {
    ui::Storyboard::registerScene("Merchant", "CartDetailsViewController",
                                  sceneOf<CartDetailsViewController>(loadCartScene));
    ui::Nib::registerNib("CartItemTableViewCell", cartItemCell);
}

}  // namespace zidedova
