#include "zidedova/loyalty/LoyaltyScenes.h"

#include <memory>
#include <vector>

#include "zidedova/loyalty/create-voucher/CreateVoucherPopUpViewController.h"
#include "zidedova/loyalty/create-voucher/CreateVoucherViewController.h"
#include "zidedova/loyalty/create-voucher/VoucherValuesHeader.h"
#include "zidedova/loyalty/history/MainHistoryTableViewCell.h"
#include "zidedova/loyalty/history/PointsTableViewCell.h"
#include "zidedova/loyalty/history/VouchersTableViewCell.h"
#include "zidedova/loyalty/my-points/MyPointsNewViewController.h"
#include "zidedova/loyalty/summary/TotalPointsHeader.h"
#include "zidedova/loyalty/summary/TotalPointsTableViewCell.h"
#include "zidedova/loyalty/voucher-tiles/ProgramVouchersCollectionViewCell.h"
#include "zidedova/loyalty/voucher-tiles/ProgramVouchersTableViewCell.h"
#include "zidedova/platform/ui/ActivityIndicatorView.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/ui-kit/DesignableView.h"
#include "zidedova/ui-kit/IntrinsicTableView.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SelfSizingCollectionView.h"

// The layouts of the loyalty screens, cells and headers: which views they
// hold, where, and how their outlets and actions are connected.

namespace zidedova {

namespace {

using ui::Rect;

// A button whose tap calls `action` on `target`, held weakly.
template <class T>
std::shared_ptr<ui::Button> actionButton(const std::shared_ptr<T>& target, Rect frame, void (T::*action)()) {
    auto button = ui::make<ui::Button>(frame);
    std::weak_ptr<T> weak = target;
    button->addAction(ui::ControlEvent::touchUpInside, [weak, action](ui::Control&) {
        if (auto t = weak.lock()) ((*t).*action)();
    });
    return button;
}

template <class T>
std::shared_ptr<ui::Button> senderButton(const std::shared_ptr<T>& target, Rect frame,
                                         void (T::*action)(ui::Control&)) {
    auto button = ui::make<ui::Button>(frame);
    std::weak_ptr<T> weak = target;
    button->addAction(ui::ControlEvent::touchUpInside, [weak, action](ui::Control& sender) {
        if (auto t = weak.lock()) ((*t).*action)(sender);
    });
    return button;
}

std::shared_ptr<ui::Label> label(ui::View& parent, Rect frame) {
    auto made = ui::make<ui::Label>(frame);
    parent.addSubview(made);
    return made;
}

template <class T>
std::shared_ptr<T> self(ui::ViewController& controller) {
    return std::static_pointer_cast<T>(controller.shared_from_this());
}

std::vector<std::shared_ptr<ui::View>> pointsCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<PointsTableViewCell>(Rect(0, 0, 390, 150));
    auto base = ui::make<DesignableView>(Rect(16, 8, 358, 134));
    cell->contentView()->addSubview(base);
    auto indicator = ui::make<ui::ActivityIndicatorView>();
    indicator->setFrame(Rect(169, 57, 20, 20));
    base->addSubview(indicator);
    cell->baseView = base;
    cell->activityIndicator = indicator;
    cell->referenceNumber = label(*base, Rect(16, 8, 200, 20));
    cell->redeemedTitleLabel = label(*base, Rect(16, 32, 160, 20));
    cell->redeemedValueLabel = label(*base, Rect(180, 32, 170, 20));
    cell->dateTimeTitleLabel = label(*base, Rect(16, 56, 160, 20));
    cell->dateTimeValueLabel = label(*base, Rect(180, 56, 170, 20));
    cell->branchNameTitleLabel = label(*base, Rect(16, 80, 160, 20));
    cell->branchNameValueLabel = label(*base, Rect(180, 80, 170, 20));
    cell->serviceLabel = label(*base, Rect(16, 104, 160, 20));
    cell->serviceValueLabel = label(*base, Rect(180, 104, 170, 20));
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> vouchersCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<VouchersTableViewCell>(Rect(0, 0, 390, 130));
    auto base = ui::make<DesignableView>(Rect(16, 8, 358, 114));
    cell->contentView()->addSubview(base);
    auto status = ui::make<DesignableView>(Rect(200, 8, 150, 24));
    base->addSubview(status);
    cell->statusLabel = label(*status, Rect(4, 2, 142, 20));
    auto indicator = ui::make<ui::ActivityIndicatorView>();
    indicator->setFrame(Rect(169, 47, 20, 20));
    base->addSubview(indicator);
    cell->baseView = base;
    cell->statusView = status;
    cell->activityIndicator = indicator;
    cell->voucherCodeValueLabel = label(*base, Rect(16, 8, 170, 20));
    cell->voucherValueLabelTitle = label(*base, Rect(16, 40, 160, 20));
    cell->voucherValueLabelValue = label(*base, Rect(180, 40, 170, 20));
    cell->createdOnTitleLabel = label(*base, Rect(16, 72, 160, 20));
    cell->createdOnValueLabel = label(*base, Rect(180, 72, 170, 20));
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> mainHistoryCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<MainHistoryTableViewCell>(Rect(0, 0, 390, 400));
    auto buttons = ui::make<ui::View>(Rect(16, 8, 358, 45));
    auto points = senderButton(cell, Rect(5, 5, 170, 35), &MainHistoryTableViewCell::selectTabAction);
    points->setTag(1);
    auto vouchers = senderButton(cell, Rect(183, 5, 170, 35), &MainHistoryTableViewCell::selectTabAction);
    vouchers->setTag(2);
    buttons->addSubview(points);
    buttons->addSubview(vouchers);
    auto table = ui::make<IntrinsicTableView>(Rect(0, 60, 390, 340));
    cell->contentView()->addSubview(buttons);
    cell->contentView()->addSubview(table);
    cell->buttonsBaseView = buttons;
    cell->pointsHistoryTabButton = points;
    cell->vouchersHistoryTabButton = vouchers;
    cell->historyTableView = table;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> totalPointsCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<TotalPointsTableViewCell>(Rect(0, 0, 390, 140));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 124));
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    cell->totalPointsTitle = label(*base, Rect(16, 8, 326, 22));
    cell->pointsLabel = label(*base, Rect(16, 36, 160, 30));
    cell->monetaryValueLabel = label(*base, Rect(180, 36, 160, 30));
    auto description = label(*base, Rect(16, 72, 326, 44));
    description->setNumberOfLines(0);
    cell->totalPointsDescription = description;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> accountTotalPointsCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<AccountTotalPointsTableViewCell>(Rect(0, 0, 390, 190));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 174));
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    cell->labelPoint = label(*base, Rect(16, 8, 326, 22));
    cell->labelPointTotal = label(*base, Rect(16, 36, 140, 30));
    auto equals = label(*base, Rect(160, 36, 20, 30));
    equals->setText(std::string("="));
    cell->labelEquals = equals;
    cell->labelAmount = label(*base, Rect(184, 36, 158, 30));
    auto badge = ui::make<ui::ImageView>(ImageClass::image("badge"));
    badge->setFrame(Rect(310, 8, 32, 32));
    base->addSubview(badge);
    cell->badge = badge;
    auto use = label(*base, Rect(16, 72, 326, 44));
    use->setNumberOfLines(0);
    cell->labelUsePoints = use;
    auto button =
        actionButton(cell, Rect(16, 124, 326, 40), &AccountTotalPointsTableViewCell::createVoucherButtonAction);
    base->addSubview(button);
    cell->createVoucherButton = button;
    return {cell};
}

template <class Header>
std::vector<std::shared_ptr<ui::View>> sectionHeader(const std::shared_ptr<ui::Responder>&) {
    auto header = ui::make<Header>(Rect(0, 0, 390, 100));
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 100));
    auto title = ui::make<ui::Label>(Rect(16, 60, 358, 30));
    title->setFont(ui::Font::boldSystemFont(18));
    base->addSubview(title);
    header->addSubview(base);
    auto bottom = title->bottomAnchor().constraint(base->bottomAnchor(), -10);
    bottom->setActive(true);
    header->baseView = base;
    header->labelHeader = title;
    header->bottomConstraintLabelHeader = bottom;
    return {header};
}

std::vector<std::shared_ptr<ui::View>> programVouchersCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<ProgramVouchersTableViewCell>(Rect(0, 0, 390, 400));
    auto collection = ui::make<SelfSizingCollectionView>(Rect(0, 0, 390, 400));
    cell->contentView()->addSubview(collection);
    cell->collectionView = collection;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> programVoucherTile(const std::shared_ptr<ui::Responder>&) {
    auto tile = ui::make<ProgramVouchersCollectionViewCell>(Rect(0, 0, 180, 120));
    auto base = ui::make<ui::View>(Rect(0, 0, 180, 120));
    tile->contentView()->addSubview(base);
    tile->baseView = base;
    tile->cashAmountLabel = label(*base, Rect(12, 10, 156, 28));
    tile->loyaltyPointCostLabel = label(*base, Rect(12, 42, 156, 22));
    auto button =
        actionButton(tile, Rect(12, 74, 156, 34), &ProgramVouchersCollectionViewCell::createVoucherButtonAction);
    base->addSubview(button);
    tile->createVoucherBtn = button;
    return {tile};
}

// The back button of a title bar; it shows an arrow.
std::shared_ptr<ui::Button> backButton(std::shared_ptr<ui::Button> button) {
    button->setImage(ImageClass::image("back"), ui::ControlState::normal);
    button->setAccessibilityIdentifier("back");
    return button;
}

}  // namespace

void loadMyPointsScene(MyPointsNewViewController& controller) {
    auto screen = self<MyPointsNewViewController>(controller);
    auto bounds = ui::Screen::main().bounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    root->setBackgroundColor(ui::Color::white());
    auto back = backButton(actionButton(screen, Rect(8, 50, 44, 44), &MyPointsNewViewController::backBtnAction));
    root->addSubview(back);

    auto pointsBox = ui::make<ui::View>(Rect(16, 100, width - 32, 170));
    root->addSubview(pointsBox);
    screen->totalPointsBaseView = pointsBox;
    screen->pointsLabel = label(*pointsBox, Rect(16, 8, width - 64, 22));
    screen->totalPointsLabel = label(*pointsBox, Rect(16, 36, 60, 30));
    screen->userTotalPointsLabel = label(*pointsBox, Rect(80, 36, 120, 30));
    screen->userMonetaryValueLabel = label(*pointsBox, Rect(204, 36, width - 252, 30));
    auto description = label(*pointsBox, Rect(16, 70, width - 64, 44));
    description->setNumberOfLines(0);
    screen->headerDescriptionLabel = description;
    auto create =
        actionButton(screen, Rect(16, 120, width - 64, 40), &MyPointsNewViewController::createVoucherButtonAction);
    pointsBox->addSubview(create);
    screen->createVoucherButton = create;

    auto cashBox = ui::make<ui::View>(Rect(16, 280, width - 32, 70));
    root->addSubview(cashBox);
    screen->cashBalanceBaseView = cashBox;
    screen->cashBalanceTitle = label(*cashBox, Rect(16, 8, width - 64, 22));
    screen->didaveCashBalanceAmount = label(*cashBox, Rect(16, 36, width - 64, 26));

    auto tabs = ui::make<ui::View>(Rect(16, 360, width - 32, 45));
    root->addSubview(tabs);
    screen->tableViewButtonsBaseView = tabs;
    const double tabWidth = (width - 32 - 15) / 2;
    auto points = senderButton(screen, Rect(5, 5, tabWidth, 35), &MyPointsNewViewController::selectTabAction);
    points->setTag(1);
    auto vouchers =
        senderButton(screen, Rect(10 + tabWidth, 5, tabWidth, 35), &MyPointsNewViewController::selectTabAction);
    vouchers->setTag(2);
    tabs->addSubview(points);
    tabs->addSubview(vouchers);
    screen->pointsHistoryTabButton = points;
    screen->vouchersHistoryTabButton = vouchers;
    screen->pointsHistoryBtnAction = points;

    auto table = ui::make<ui::TableView>(Rect(0, 410, width, bounds.height() - 410));
    root->addSubview(table);
    screen->tableView = table;
    screen->setView(root);
}

void loadCreateVoucherScene(CreateVoucherViewController& controller) {
    auto screen = self<CreateVoucherViewController>(controller);
    auto bounds = ui::Screen::main().bounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    root->addSubview(background);
    screen->backgroundView = background;
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    root->addSubview(header);
    screen->headerView = header;
    header->addSubview(
        backButton(actionButton(screen, Rect(8, 50, 44, 44), &CreateVoucherViewController::backButtonAction)));
    screen->labelHeader = label(*header, Rect(60, 56, width - 120, 30));
    auto table = ui::make<IntrinsicTableView>(Rect(0, 100, width, bounds.height() - 100));
    root->addSubview(table);
    screen->tableView = table;
    screen->setView(root);
}

void loadCreateVoucherPopUpScene(CreateVoucherPopUpViewController& controller) {
    auto popUp = self<CreateVoucherPopUpViewController>(controller);
    auto bounds = ui::Screen::main().bounds();
    const double width = bounds.width();
    const double cardHeight = 340;
    auto root = ui::make<ui::View>(bounds);
    root->setBackgroundColor(ui::Color::clear());
    auto card = ui::make<ui::View>(Rect(0, bounds.height() - cardHeight, width, cardHeight));
    card->setBackgroundColor(ui::Color::white());
    root->addSubview(card);
    popUp->containerView = card;
    popUp->baseView = card;
    auto cross = actionButton(popUp, Rect(width - 50, 10, 40, 40), &CreateVoucherPopUpViewController::crossBtnTapped);
    cross->setImage(ImageClass::image("cross"), ui::ControlState::normal);
    cross->setAccessibilityIdentifier("close");
    card->addSubview(cross);
    popUp->dismissButton = cross;
    auto title = label(*card, Rect(20, 50, width - 40, 30));
    title->setFont(ui::Font::boldSystemFont(18));
    popUp->labelHeader = title;
    popUp->labelDate = label(*card, Rect(20, 90, width - 40, 22));
    auto body = label(*card, Rect(20, 120, width - 40, 120));
    body->setNumberOfLines(0);
    popUp->labelBody = body;
    auto copy =
        actionButton(popUp, Rect(20, 260, width - 40, 50), &CreateVoucherPopUpViewController::copyCodeButtonAction);
    card->addSubview(copy);
    popUp->copyCodeButton = copy;
    popUp->setView(root);
}

void registerLoyaltyScenes() {
    ui::Storyboard::registerScene("MyPoints", "MyPointsNewViewController",
                                  [] { return std::make_shared<MyPointsNewViewController>(); });
    ui::Storyboard::registerScene("CreateVoucher", "CreateVoucherViewController",
                                  [] { return std::make_shared<CreateVoucherViewController>(); });
    ui::Storyboard::registerScene("CreateVoucher", "CreateVoucherPopUpViewController",
                                  [] { return std::make_shared<CreateVoucherPopUpViewController>(); });

    ui::Nib::registerNib("PointsTableViewCell", pointsCell);
    ui::Nib::registerNib("VouchersTableViewCell", vouchersCell);
    ui::Nib::registerNib("MainHistoryTableViewCell", mainHistoryCell);
    ui::Nib::registerNib("TotalPointsTableViewCell", totalPointsCell);
    ui::Nib::registerNib("AccountTotalPointsTableViewCell", accountTotalPointsCell);
    ui::Nib::registerNib("TotalPointsHeader", sectionHeader<TotalPointsHeader>);
    ui::Nib::registerNib("VoucherValuesHeader", sectionHeader<VoucherValuesHeader>);
    ui::Nib::registerNib("ProgramVouchersTableViewCell", programVouchersCell);
    ui::Nib::registerNib("ProgramVouchersCollectionViewCell", programVoucherTile);
}

}  // namespace zidedova
