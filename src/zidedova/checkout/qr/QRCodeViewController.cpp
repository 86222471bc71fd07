#include "zidedova/checkout/qr/QRCodeViewController.h"

#include <typeinfo>
#include <vector>

#include "zidedova/checkout/qr/AvailablePaymentMethodsTableViewCell.h"
#include "zidedova/checkout/qr/QRCodeController.h"
#include "zidedova/checkout/qr/QRCodeTableViewCell.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/PickerViewController.h"
#include "zidedova/ui-kit/SceneFactory.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

const std::shared_ptr<QRCodeController>& QRCodeViewController::controller() {
    if (!controller_) controller_ = std::make_shared<QRCodeController>(std::make_shared<QRCodeViewModel>());
    return controller_;
}

void QRCodeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    registerCells();
    bindViewModel();
    controller()->viewModel->getInstalledApps();
    controller()->buildSections();
}

void QRCodeViewController::registerCells() {
    auto table = tableView.lock();
    if (!table) return;
    for (const auto& identifier :
         {QRCodeTableViewCell::cellIdentifier(), AvailablePaymentMethodsTableViewCell::cellIdentifier()}) {
        table->registerNib(ui::Nib(identifier), identifier);
    }
    table->setSectionHeaderHeight(ui::automaticDimension);
    table->setEstimatedSectionHeaderHeight(70);
}

void QRCodeViewController::bindViewModel() {
    const auto& companion = controller();
    const auto& viewModel = companion->viewModel;
    std::weak_ptr<QRCodeViewController> weak = std::static_pointer_cast<QRCodeViewController>(shared_from_this());
    auto main = rx::MainScheduler::instance();

    viewModel->sectionViewModels.bind([weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableView.lock()) table->reloadData();
    });
    rx::disposed(viewModel->selectedAppForPayment.observeOn(main).subscribe([weak](const AppID& app) {
        auto self = weak.lock();
        if (!self) return;
        self->controller()->viewModel->selectedApp = app;
        self->controller()->buildSections();
    }),
                 disposeBag);
    viewModel->isLoading.bind([](bool loading) {
        if (loading) {
            Loader::shared().show();
        } else {
            Loader::shared().hide();
        }
    });
    rx::disposed(viewModel->error.observeOn(main).subscribe([](const std::shared_ptr<RazuzError>& error) {
        if (!error) return;
        showToast(error->message.value_or(""));
        FrameworkHelper::shared().error.onNext(error);
    }),
                 disposeBag);
    companion->didSelectAvailablePaymentMehod = [weak] {
        if (auto self = weak.lock()) self->showInstalledAppsPicker();
    };
    viewModel->installedApps.bind([weak](const auto&) {
        if (auto self = weak.lock()) self->controller()->buildSections();
    });
}

void QRCodeViewController::backButtonAction() { dismissOrPop(); }

void QRCodeViewController::doneButtonAction() {
    if (auto base = FrameworkHelper::shared().baseController.lock()) {
        base->dismiss(true);
        return;
    }
    // Shown by a host without a launch: there is no component to close but this screen.
    dismissOrPop();
}

void QRCodeViewController::showInstalledAppsPicker() {
    const auto apps = controller()->viewModel->installedApps.value();
    if (apps.empty()) return;
    PickerViewController::Options names;
    for (const auto& app : apps) names.push_back(app.name);
    std::weak_ptr<QRCodeViewController> weak = std::static_pointer_cast<QRCodeViewController>(shared_from_this());
    PickerViewController::present(shared_from_this(), std::move(names), std::nullopt,
                                  [weak, apps](const std::string&, int index) {
                                      auto self = weak.lock();
                                      if (!self || index < 0 || index >= static_cast<int>(apps.size())) return;
                                      self->controller()->viewModel->selectedAppForPayment.onNext(apps[index]);
                                      // Behind the pick's delivery, so the picked application is stored first.
                                      rx::MainScheduler::schedule([weak] {
                                          if (auto screen = weak.lock()) screen->openSelectedApp();
                                      });
                                  });
}

void QRCodeViewController::openSelectedApp() {
    auto url = controller()->viewModel->walletAppURL();
    if (!url) return;
    auto& application = ui::Application::shared();
    if (application.canOpenURL(*url)) application.open(*url);
}

int QRCodeViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(controller()->viewModel->sectionViewModels.value().size());
}

int QRCodeViewController::numberOfRowsInSection(ui::TableView&, int section) {
    return rowCount(controller()->viewModel->sectionViewModels.value(), section);
}

std::shared_ptr<ui::TableViewCell> QRCodeViewController::cellForRowAt(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) {
    auto row = rowAt(controller()->viewModel->sectionViewModels.value(), indexPath);
    auto identifier = controller()->cellIdentifier(row);
    if (!identifier) reportUnexpectedViewModelType(row.get());
    return configuredCell(table, indexPath, row, identifier.value_or(std::string()));
}

double QRCodeViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) { return ui::automaticDimension; }

double QRCodeViewController::heightForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    if (section < 0 || section >= static_cast<int>(sections.size())) return 0;
    return sections[section]->sectionHeight;
}

namespace {

using ui::Rect;

// Caption on the left, the chosen application (or the placeholder) on the
// right; the whole row is the button that opens the picker.
std::vector<std::shared_ptr<ui::View>> walletAppCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<AvailablePaymentMethodsTableViewCell>(Rect(0, 0, 390, 64));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 48));
    auto title = ui::make<ui::Label>(Rect(12, 12, 150, 24));
    auto chosen = ui::make<ui::Label>(Rect(170, 12, 176, 24));
    chosen->setTextAlignment(ui::TextAlignment::right);
    auto select = ui::make<ui::Button>(Rect(0, 0, 358, 48));
    select->setAccessibilityIdentifier("selectPaymentMethod");
    select->addTarget(cell, &AvailablePaymentMethodsTableViewCell::selectPaymentMethodButtonAction,
                      ui::ControlEvent::touchUpInside);
    base->addSubview(title);
    base->addSubview(chosen);
    base->addSubview(select);
    cell->contentView()->addSubview(base);
    cell->titleLabel = title;
    cell->selectedTitleLabel = chosen;
    return {cell};
}

void loadQRCodeScene(ui::ViewController& controller) {
    auto& screen = static_cast<QRCodeViewController&>(controller);
    auto self = std::static_pointer_cast<QRCodeViewController>(screen.shared_from_this());
    auto bounds = ui::Screen::main().bounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    root->setBackgroundColor(ui::Color::white());
    auto back = ui::make<ui::Button>(Rect(8, 50, 44, 44));
    back->setImage(ImageClass::image("back"), ui::ControlState::normal);
    back->setAccessibilityIdentifier("back");
    back->addTarget(self, &QRCodeViewController::backButtonAction, ui::ControlEvent::touchUpInside);
    auto table = ui::make<ui::TableView>(Rect(0, 100, width, bounds.height() - 190));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    auto done = ui::make<ui::Button>(Rect(20, bounds.height() - 80, width - 40, 50));
    done->setTitle(Localized::string("Done"), ui::ControlState::normal);
    done->addTarget(self, &QRCodeViewController::doneButtonAction, ui::ControlEvent::touchUpInside);
    root->addSubview(back);
    root->addSubview(table);
    root->addSubview(done);
    screen.backButton = back;
    screen.tableView = table;
    screen.doneButton = done;
    screen.setView(root);
}

}  // namespace

void registerQRCodeScreen() {
    ui::Storyboard::registerScene("Merchant", "QRCodeViewController", sceneOf<QRCodeViewController>(loadQRCodeScene));
    ui::Nib::registerNib("AvailablePaymentMethodsTableViewCell", walletAppCell);
}

}  // namespace zidedova
