#pragma once
// An overlay card with a one-column wheel of texts. The cross both closes the
// card and hands back the entry under the wheel's selection; a touch above
// the card closes it without a choice.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/PickerView.h"
#include "zidedova/ui-kit/BaseComponentViewController.h"
#include "zidedova/ui-kit/BaseViewModel.h"

namespace zidedova {

class PickerViewModel : public BaseViewModel {};

class PickerViewController : public BaseComponentViewController,
                             public ui::PickerViewDataSource,
                             public ui::PickerViewDelegate {
public:
    using Completion = std::function<void(const std::string& text, int index)>;
    using Options = std::vector<std::optional<std::string>>;

    // Makes the picker from the "Main" storyboard and shows it over `from`, on
    // a later turn of the main queue; returns at once.
    static void present(std::shared_ptr<ui::ViewController> from, Options selectableOptions,
                        std::optional<std::string> selectedOption, Completion completion);

    const std::shared_ptr<PickerViewModel>& viewModel();

    void viewDidLoad() override;
    void crossTapped() override;

    int numberOfComponents(ui::PickerView& picker) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         const std::shared_ptr<ui::View>& reusing) override;

    std::weak_ptr<ui::PickerView> picker;
    Options selectableOptions;
    Completion completion;
    int selectedIndex = 0;

protected:
    static void present(const std::string& identifier, std::shared_ptr<ui::ViewController> from,
                        Options selectableOptions, std::optional<std::string> selectedOption, Completion completion);

private:
    std::shared_ptr<PickerViewModel> viewModel_;
};

// The same picker with another look (the "PickerItemViewController" scene).
class PickerItemViewController : public PickerViewController {
public:
    static void present(std::shared_ptr<ui::ViewController> from, Options selectableOptions,
                        std::optional<std::string> selectedOption, Completion completion);
};

}  // namespace zidedova
