/*
 * Creates, fills and runs the confirmation card. Both present overloads move their arguments into
 * a task on the main queue. There makeCard instantiates the card from the "Main" storyboard and
 * copies in the texts and the callback, and show puts the card over the presenter; the image
 * variant also sets the image. viewDidLoad copies the stored values into the outlets, so they must
 * be set before the view loads. The action button runs the callback and then hides the card; the
 * cross only hides it.
 */
#include "zidedova/ui-kit/DeletePopUpViewController.h"

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Storyboard.h"

namespace zidedova {

namespace {

std::shared_ptr<DeletePopUpViewController> makeCard(std::optional<std::string> headerTitle,
                                                    std::optional<std::string> message,
                                                    std::optional<std::string> buttonTitle,
                                                    std::function<void()> didTappedButton) {
    auto card = std::dynamic_pointer_cast<DeletePopUpViewController>(
        ui::Storyboard("Main").instantiateViewController("DeletePopUpViewController"));
    // A storyboard entry that is not this class gives null, and the caller then shows nothing.
    if (!card) return nullptr;
    // Only the values that are given replace what the card's fields already hold.
    if (headerTitle) card->headerTitle = std::move(headerTitle);
    if (message) card->message = std::move(message);
    if (buttonTitle) card->buttonTitle = std::move(buttonTitle);
    card->didTappedButton = std::move(didTappedButton);
    return card;
}

}  // namespace

void DeletePopUpViewController::present(std::shared_ptr<ui::ViewController> from,
                                        std::optional<std::string> headerTitle, std::optional<std::string> message,
                                        std::optional<std::string> buttonTitle, std::function<void()> didTappedButton) {
    // The arguments are moved into the task, so the caller's values need not outlive this call.
    runOnMainQueue([from = std::move(from), headerTitle = std::move(headerTitle), message = std::move(message),
                    buttonTitle = std::move(buttonTitle), didTappedButton = std::move(didTappedButton)]() mutable {
        auto card =
            makeCard(std::move(headerTitle), std::move(message), std::move(buttonTitle), std::move(didTappedButton));
        if (card) card->show(from);
    });
}

void DeletePopUpViewController::present(std::shared_ptr<ui::ViewController> from,
                                        std::optional<std::string> headerTitle, std::optional<std::string> message,
                                        std::optional<std::string> buttonTitle, std::shared_ptr<ui::Image> image,
                                        std::function<void()> didTappedButton) {
    runOnMainQueue([from = std::move(from), headerTitle = std::move(headerTitle), message = std::move(message),
                    buttonTitle = std::move(buttonTitle), image = std::move(image),
                    didTappedButton = std::move(didTappedButton)]() mutable {
        auto card =
            makeCard(std::move(headerTitle), std::move(message), std::move(buttonTitle), std::move(didTappedButton));
        if (!card) return;
        // A null image becomes an empty one, so viewDidLoad sets that empty image in place of the
        // layout's picture.
        card->image = image ? std::move(image) : ui::Image::empty();
        card->show(from);
    });
}

void DeletePopUpViewController::viewDidLoad() {
    BaseComponentViewController::viewDidLoad();
    // Unset texts are passed on as empty optionals; only the title falls back to an empty string.
    if (auto button = removeButton.lock()) button->setTitle(buttonTitle, ui::ControlState::normal);
    if (auto label = subTitleLabel.lock()) label->setText(message);
    if (auto label = titleLabel.lock()) label->setText(headerTitle.value_or(""));
    // Without an image, the layout's own picture stays.
    if (image) {
        if (auto imageView = deleteImageView.lock()) imageView->setImage(image);
    }
}

void DeletePopUpViewController::removeButtonAction() {
    // The callback runs before the card starts to close.
    if (didTappedButton) didTappedButton();
    hideComponent();
}

void DeletePopUpViewController::crossButtonTappedAction() { hideComponent(); }

}  // namespace zidedova
