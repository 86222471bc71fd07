/*
 * Builds the picker scene from the "Main" storyboard on a later turn of the main queue, hands it
 * the options, the starting row and the completion, and shows it. The wheel has one row per
 * option, each drawn as a label whose text comes from titleForRow, and the cross reports the row
 * under the selection. selectedIndex is set before show so that viewDidLoad, which moves the wheel
 * there, can read it.
 */
#include "zidedova/ui-kit/PickerViewController.h"

#include "zidedova/platform/foundation/Text.h"

#include <algorithm>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Storyboard.h"

namespace zidedova {

void PickerViewController::present(std::shared_ptr<ui::ViewController> from, Options selectableOptions,
                                   std::optional<std::string> selectedOption, Completion completion) {
    present("PickerViewController", std::move(from), std::move(selectableOptions), std::move(selectedOption),
            std::move(completion));
}

// Differs from the plain picker only by the scene identifier it passes, so both share the same
// setup, rows and callbacks.
void PickerItemViewController::present(std::shared_ptr<ui::ViewController> from, Options selectableOptions,
                                       std::optional<std::string> selectedOption, Completion completion) {
    PickerViewController::present("PickerItemViewController", std::move(from), std::move(selectableOptions),
                                  std::move(selectedOption), std::move(completion));
}

void PickerViewController::present(const std::string& identifier, std::shared_ptr<ui::ViewController> from,
                                   Options selectableOptions, std::optional<std::string> selectedOption,
                                   Completion completion) {
    runOnMainQueue([identifier, from = std::move(from), options = std::move(selectableOptions),
                    selected = std::move(selectedOption), completion = std::move(completion)]() mutable {
        auto controller = std::dynamic_pointer_cast<PickerViewController>(
            ui::Storyboard("Main").instantiateViewController(identifier));
        // A scene that is missing or is not a PickerViewController drops the request, and the
        // completion is then never called.
        if (!controller) return;
        controller->selectableOptions = std::move(options);
        if (selected) {
            const auto& list = controller->selectableOptions;
            // Optionals are compared whole, so the first equal entry wins among duplicates:
            // options {"A", "B", "B"} with "B" selected start at row 1. A selection not in the
            // list leaves row 0.
            auto it = std::find(list.begin(), list.end(), selected);
            if (it != list.end()) controller->selectedIndex = static_cast<int>(it - list.begin());
        }
        controller->completion = std::move(completion);
        controller->show(from);
    });
}

const std::shared_ptr<PickerViewModel>& PickerViewController::viewModel() {
    if (!viewModel_) viewModel_ = std::make_shared<PickerViewModel>();
    return viewModel_;
}

void PickerViewController::viewDidLoad() {
    BaseComponentViewController::viewDidLoad();
    if (auto wheel = picker.lock()) wheel->selectRow(selectedIndex, 0, false);
}

// The card closes first, so an empty list, a missing completion, a wheel already gone or an
// out-of-range row still close it, just without a choice. An absent entry hands back an empty text
// with its row.
void PickerViewController::crossTapped() {
    hideComponent();
    if (selectableOptions.empty() || !completion) return;
    auto wheel = picker.lock();
    if (!wheel) return;
    int row = wheel->selectedRow(0);
    if (row < 0 || row >= static_cast<int>(selectableOptions.size())) return;
    completion(selectableOptions[row].value_or(""), row);
}

int PickerViewController::numberOfRowsInComponent(ui::PickerView&, int) {
    return static_cast<int>(selectableOptions.size());
}

std::optional<std::string> PickerViewController::titleForRow(ui::PickerView&, int row, int) {
    if (row < 0 || row >= static_cast<int>(selectableOptions.size())) return std::nullopt;
    // Options are often the server's names: shown as text (no controls or
    // direction overrides, a screen's length), handed back as they came.
    const auto& option = selectableOptions[row];
    if (!option) return std::nullopt;
    return foundation::displayableText(*option);
}

// Each row gets a new label 48 points high and as wide as the wheel; the view offered for reuse is
// ignored. Its text comes from titleForRow, so an absent entry shows as a blank row.
std::shared_ptr<ui::View> PickerViewController::viewForRow(ui::PickerView& wheel, int row, int component,
                                                           const std::shared_ptr<ui::View>&) {
    auto label = ui::make<ui::Label>(ui::Rect(0, 0, wheel.frame().width(), 48));
    label->setText(titleForRow(wheel, row, component));
    label->setFont(ui::Font::systemFont(16));
    label->setTextAlignment(ui::TextAlignment::center);
    label->setMinimumScaleFactor(0.1);
    label->setTextColor(ui::Color::black());
    label->setNumberOfLines(0);
    return label;
}

}  // namespace zidedova
