#pragma once
// A wallet charge paid by scanning: the charge's QR code with a line of
// instruction and, when this device has wallet applications that can pay it,
// a row to pick one; the picked application opens with the code.
//
// Whoever presents it sets the charge first:
//     screen->controller()->viewModel->paymentChargeResponse = charge;

#include <memory>

#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::ui {
class Button;
}

namespace zidedova {

class QRCodeController;

class QRCodeViewController : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    void viewDidLoad() override;

    // Made with a new view model on first use, kept for the life of the screen.
    const std::shared_ptr<QRCodeController>& controller();

    virtual void registerCells();
    virtual void bindViewModel();
    // Closes this screen only.
    void backButtonAction();
    // Closes the whole component; nothing reaches the host's callbacks.
    void doneButtonAction();
    // The picker of the wallet applications found on this device.
    virtual void showInstalledAppsPicker();
    // Opens the picked application with the charge's code when it can be opened.
    virtual void openSelectedApp();

    int numberOfSections(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& table, int section) override;

    std::weak_ptr<ui::TableView> tableView;
    std::weak_ptr<ui::Button> backButton;
    std::weak_ptr<ui::Button> doneButton;
    rx::DisposeBag disposeBag;

private:
    std::shared_ptr<QRCodeController> controller_;
};

}  // namespace zidedova
