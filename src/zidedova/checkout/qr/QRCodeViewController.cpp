/*
 * Runs the QR-code screen. On load it registers the two cell types, binds to the view model, asks
 * for the installed wallet applications and builds the sections. Any change to the sections
 * reloads the table, and a new installed list or a picked application rebuilds them. Tapping the
 * wallet row opens a picker of the installed applications; the pick goes to the view model, and
 * then the application is opened with the view model's address. The table's data source methods
 * read the sections the view model currently holds.
 */
#include "zidedova/checkout/qr/QRCodeViewController.h"

#include <typeinfo>
#include <vector>

#include "zidedova/checkout/qr/AvailablePaymentMethodsTableViewCell.h"
#include "zidedova/checkout/qr/QRCodeController.h"
#include "zidedova/checkout/rows/QRCodeTableViewCell.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/PickerViewController.h"
#include "zidedova/ui-kit/SceneFactory.h"
#include "zidedova/ui-kit/ScreenBindings.h"

namespace zidedova {

const std::shared_ptr<QRCodeController>& QRCodeViewController::controller() {
    // Creating it lazily means a presenter that calls controller() before the view loads shares
    // the same view model that viewDidLoad uses.
    if (!controller_) controller_ = std::make_shared<QRCodeController>(std::make_shared<QRCodeViewModel>());
    return controller_;
}

void QRCodeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    registerCells();
    // Binding comes before the fetch and the first build, so both of their results already reach
    // the table.
    bindViewModel();
    controller()->viewModel->getInstalledApps();
    controller()->buildSections();
}

void QRCodeViewController::registerCells() {
    auto table = tableView.lock();
    if (!table) return;
    // Both identifiers match the cell layouts registered under the same names.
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
    // Every closure captures this weak pointer, so neither the bindings nor the controller's
    // callback keep the screen alive.
    std::weak_ptr<QRCodeViewController> weak = std::static_pointer_cast<QRCodeViewController>(shared_from_this());
    auto main = rx::MainScheduler::instance();

    viewModel->sectionViewModels.bind([weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableView.lock()) table->reloadData();
    });
    // Delivered on the main scheduler, because the rebuild reloads the table.
    rx::disposed(viewModel->selectedAppForPayment.observeOn(main).subscribe([weak](const AppID& app) {
        auto self = weak.lock();
        if (!self) return;
        // The pick is stored before the rebuild, so the wallet row shows the picked name.
        self->controller()->viewModel->selectedApp = app;
        self->controller()->buildSections();
    }),
                 disposeBag);
    bindLoadingAndErrors(*viewModel, disposeBag);
    companion->didSelectAvailablePaymentMehod = [weak] {
        if (auto self = weak.lock()) self->showInstalledAppsPicker();
    };
    viewModel->installedApps.bind([weak](const auto&) {
        if (auto self = weak.lock()) self->controller()->buildSections();
    });
}

void QRCodeViewController::backButtonAction() { dismissOrPop(); }

void QRCodeViewController::doneButtonAction() {
    if (auto base = LaunchChannels::shared().baseController.lock()) {
        base->dismiss(true);
        return;
    }
    // Shown by a host without a launch: there is no component to close but this screen.
    dismissOrPop();
}

void QRCodeViewController::showInstalledAppsPicker() {
    const auto apps = controller()->viewModel->installedApps.value();
    // With no applications there is nothing to pick, so no picker appears.
    if (apps.empty()) return;
    PickerViewController::Options names;
    for (const auto& app : apps) names.push_back(app.name);
    std::weak_ptr<QRCodeViewController> weak = std::static_pointer_cast<QRCodeViewController>(shared_from_this());
    PickerViewController::present(shared_from_this(), std::move(names), std::nullopt,
                                  [weak, apps](const std::string&, int index) {
                                      auto self = weak.lock();
                                      // The list is the copy taken when the picker opened, so a
                                      // later change to the installed list cannot shift the index;
                                      // an index outside it is ignored.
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
    // With no address, or one the system cannot open, nothing opens.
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
    // An unknown row is reported and still gets a cell, for an empty identifier.
    if (!identifier) reportUnexpectedViewModelType(row.get());
    return configuredCell(table, indexPath, row, identifier.value_or(std::string()));
}

double QRCodeViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) { return ui::automaticDimension; }

double QRCodeViewController::heightForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    // A section out of range gets no header; one in range gets its own height, which is 0 for both
    // sections this screen builds.
    if (section < 0 || section >= static_cast<int>(sections.size())) return 0;
    return sections[section]->sectionHeight;
}

}  // namespace zidedova
