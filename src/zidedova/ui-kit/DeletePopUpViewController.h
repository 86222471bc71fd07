#pragma once
// The confirmation card: a title, a message, an image, one action button and
// a cross. The action button runs the caller's callback, then closes the card.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/ui-kit/BaseComponentViewController.h"

namespace zidedova::ui {
class Button;
class Label;
class ImageView;
class Image;
}  // namespace zidedova::ui

namespace zidedova {

class DeletePopUpViewModel {};

class DeletePopUpViewController : public BaseComponentViewController {
public:
    // Both make the card from the "Main" storyboard, fill it and show it over
    // `from` on a later turn of the main queue, and return at once. The
    // variant with an image stores an empty image when none is given; the
    // other keeps the layout's picture.
    static void present(std::shared_ptr<ui::ViewController> from, std::optional<std::string> headerTitle,
                        std::optional<std::string> message, std::optional<std::string> buttonTitle,
                        std::function<void()> didTappedButton);
    static void present(std::shared_ptr<ui::ViewController> from, std::optional<std::string> headerTitle,
                        std::optional<std::string> message, std::optional<std::string> buttonTitle,
                        std::shared_ptr<ui::Image> image, std::function<void()> didTappedButton);

    void viewDidLoad() override;
    void crossButtonTappedAction();
    void removeButtonAction();

    std::weak_ptr<ui::Button> removeButton;
    std::weak_ptr<ui::Label> subTitleLabel;
    std::weak_ptr<ui::Label> titleLabel;
    std::weak_ptr<ui::ImageView> deleteImageView;
    std::weak_ptr<ui::Button> crossButton;
    std::function<void()> didTappedButton;
    std::optional<std::string> headerTitle;
    std::optional<std::string> message;
    std::optional<std::string> buttonTitle;
    std::shared_ptr<ui::Image> image;
};

}  // namespace zidedova
