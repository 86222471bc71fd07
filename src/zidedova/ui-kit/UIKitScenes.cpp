/*
 * Builds the kit's scenes and cells in code and registers each builder by name. A storyboard scene
 * gets a function that fills a given controller, and a nib gets a function returning its top-level
 * views. Each builder creates its views with fixed frames, adds them to their parents and connects
 * the outlets and actions. Scene builders install the root view last. registerUIKitScenes adds
 * every name here, and registerSharedViews adds only the three shared views.
 */
#include "zidedova/ui-kit/UIKitScenes.h"

#include <memory>

#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/PickerView.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/CheckoutHeaderView.h"
#include "zidedova/ui-kit/ChoosePaymentMethodHeader.h"
#include "zidedova/ui-kit/CustomerInputViewController.h"
#include "zidedova/ui-kit/DeletePopUpViewController.h"
#include "zidedova/ui-kit/DigitEntry.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/NextActionTableViewCell.h"
#include "zidedova/ui-kit/PickerViewController.h"
#include "zidedova/ui-kit/RoundedCornerCell.h"
#include "zidedova/ui-kit/SceneFactory.h"
#include "zidedova/ui-kit/TextInputTableViewCell.h"
#include "zidedova/ui-kit/TextOnlyTableViewCell.h"
#include "zidedova/ui-kit/XIBHandlerViewController.h"

// The layouts of the kit's scenes and cells: which views they hold, where, and
// how their outlets and actions are connected.

namespace zidedova {

namespace {

using ui::Rect;

// Half-transparent black over the whole screen, with no subviews or outlets.
void loadBackdrop(ui::ViewController& controller) {
    auto view = ui::make<ui::View>(layout::screenBounds());
    view->setBackgroundColor(ui::Color::black().withAlphaComponent(0.5));
    controller.setView(view);
}

void loadPicker(ui::ViewController& controller) {
    // Two scenes use this builder, so the controller it receives must be a PickerViewController or
    // derived from one; static_cast does not check.
    auto& picker = static_cast<PickerViewController&>(controller);
    std::shared_ptr<ui::View> card;
    // overlayRoot fills `card`, and the picker's views go into it.
    auto root = layout::overlayRoot(picker, 320, card);
    auto cross =
        layout::actionButton(layout::self<BaseComponentViewController>(picker),
                             Rect(card->frame().width() - 50, 10, 40, 40), &BaseComponentViewController::crossTapped);
    layout::closeButton(cross);
    card->addSubview(cross);
    auto wheel = ui::make<ui::PickerView>(Rect(0, 60, card->frame().width(), 216));
    auto self = picker.shared_from_this();
    // dynamic_pointer_cast gives null when the controller does not implement the interface,
    // leaving the wheel without a data source or delegate.
    wheel->setDataSource(std::dynamic_pointer_cast<ui::PickerViewDataSource>(self));
    wheel->setDelegate(std::dynamic_pointer_cast<ui::PickerViewDelegate>(self));
    card->addSubview(wheel);
    picker.picker = wheel;
    picker.setView(root);
}

void loadDeletePopUp(ui::ViewController& controller) {
    auto& popUp = static_cast<DeletePopUpViewController&>(controller);
    std::shared_ptr<ui::View> card;
    auto root = layout::overlayRoot(popUp, 360, card);
    const double width = card->frame().width();
    // Same corner placement as the picker's cross button.
    auto cross = layout::actionButton(layout::self<DeletePopUpViewController>(popUp), Rect(width - 50, 10, 40, 40),
                                      &DeletePopUpViewController::crossButtonTappedAction);
    layout::closeButton(cross);
    auto image = ui::make<ui::ImageView>(ImageClass::image("delete_popup"));
    // Centred horizontally: width / 2 − 40 for an 80-wide image.
    image->setFrame(Rect(width / 2 - 40, 40, 80, 80));
    // The title and subtitle get only font, lines and alignment here; no text is set.
    auto title = ui::make<ui::Label>(Rect(20, 140, width - 40, 30));
    title->setFont(ui::Font::boldSystemFont(18));
    title->setTextAlignment(ui::TextAlignment::center);
    auto subtitle = ui::make<ui::Label>(Rect(20, 180, width - 40, 60));
    subtitle->setNumberOfLines(0);
    subtitle->setTextAlignment(ui::TextAlignment::center);
    // The views stack downward: image 40–120, title 140–170, subtitle 180–240, remove button
    // 270–320.
    auto remove = layout::actionButton(layout::self<DeletePopUpViewController>(popUp), Rect(20, 270, width - 40, 50),
                                       &DeletePopUpViewController::removeButtonAction);
    // Each element is converted to shared_ptr<View> because a braced list needs a single element
    // type.
    for (const auto& view :
         {std::shared_ptr<ui::View>(cross), std::shared_ptr<ui::View>(image), std::shared_ptr<ui::View>(title),
          std::shared_ptr<ui::View>(subtitle), std::shared_ptr<ui::View>(remove)}) {
        card->addSubview(view);
    }
    popUp.crossButton = cross;
    popUp.deleteImageView = image;
    popUp.titleLabel = title;
    popUp.subTitleLabel = subtitle;
    popUp.removeButton = remove;
    popUp.setView(root);
}

void loadCustomerInput(ui::ViewController& controller) {
    auto& screen = static_cast<CustomerInputViewController&>(controller);
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    root->setBackgroundColor(ui::Color::white());
    auto header = ui::make<ui::View>(Rect(0, 0, width, 120));
    // The views stack below the 120-high header: label 140–170, email 190–234, mobile 250–294,
    // then buttons at 320 and 380.
    auto login = ui::make<ui::Label>(Rect(20, 140, width - 40, 30));
    login->setText(Localized::string("Login"));
    auto email = ui::make<ui::TextField>(Rect(20, 190, width - 40, 44));
    email->setPlaceholder(Localized::string("Email"));
    email->setKeyboardType(ui::KeyboardType::emailAddress);
    auto mobile = ui::make<ui::TextField>(Rect(20, 250, width - 40, 44));
    mobile->setPlaceholder(Localized::string("Mobile Number"));
    mobile->setKeyboardType(ui::KeyboardType::phonePad);
    digits::readDigits(*mobile);
    auto next = layout::actionButton(layout::self<CustomerInputViewController>(screen), Rect(20, 320, width - 40, 50),
                                     &CustomerInputViewController::loginBtnTapped);
    next->setTitle(Localized::string("Continue"), ui::ControlState::normal);
    // The cancel button is not kept as an outlet; it is connected only through its action.
    auto cancel = layout::actionButton(layout::self<CustomerInputViewController>(screen), Rect(20, 380, width - 40, 50),
                                       &CustomerInputViewController::cancelBtn);
    cancel->setTitle(Localized::string("Cancel"), ui::ControlState::normal);
    for (const auto& view :
         {std::shared_ptr<ui::View>(header), std::shared_ptr<ui::View>(login), std::shared_ptr<ui::View>(email),
          std::shared_ptr<ui::View>(mobile), std::shared_ptr<ui::View>(next), std::shared_ptr<ui::View>(cancel)}) {
        root->addSubview(view);
    }
    screen.headerView = header;
    screen.loginLabel = login;
    screen.emailTextField = email;
    screen.mobileNumberTextField = mobile;
    screen.loginBtn = next;
    screen.setView(root);
}

// The responder argument is unused; the nib yields the cell as its only view.
std::vector<std::shared_ptr<ui::View>> textOnlyCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<TextOnlyTableViewCell>();
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 44));
    // Inset 16 on both sides of the 390-wide base: 16 + 358 + 16 = 390.
    auto label = ui::make<ui::Label>(Rect(16, 8, 358, 28));
    label->setNumberOfLines(0);
    base->addSubview(label);
    cell->contentView()->addSubview(base);
    // Weak outlets: the content view owns the base, and the base owns the label.
    cell->baseView = base;
    cell->titleLabel = label;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> textInputCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<TextInputTableViewCell>(Rect(0, 0, 390, 90));
    auto label = ui::make<ui::Label>(Rect(16, 4, 358, 24));
    auto field = ui::make<ui::TextField>(Rect(16, 32, 358, 48));
    // The button sits inside the field's area (x 330–370 within 16–374) and is added after it, so
    // it lies on top.
    auto done = ui::make<ui::Button>(Rect(330, 36, 40, 40));
    // Captured weakly, because the cell owns the button, which owns this action, so a strong
    // capture would keep the cell alive through its own button.
    std::weak_ptr<TextInputTableViewCell> weak = cell;
    done->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        if (auto c = weak.lock()) c->doneButtonAction();
    });
    for (const auto& view :
         {std::shared_ptr<ui::View>(label), std::shared_ptr<ui::View>(field), std::shared_ptr<ui::View>(done)}) {
        cell->contentView()->addSubview(view);
    }
    cell->titleLabel = label;
    cell->inputTextField = field;
    cell->doneButton = done;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> roundedCornerCell(const std::shared_ptr<ui::Responder>&) {
    // A bare 20-high cell with no subviews.
    return {ui::make<RoundedCornerCell>(Rect(0, 0, 390, 20))};
}

std::vector<std::shared_ptr<ui::View>> checkoutHeader(const std::shared_ptr<ui::Responder>&) {
    auto header = ui::make<CheckoutHeaderView>(Rect(0, 0, 390, 80));
    // Label centred under its circle: the circle's centre is x + 15, and the 100-wide label
    // starting at x − 35 also centres at x + 15.
    auto addMarker = [&](double x, const char* title, std::weak_ptr<ui::View>& marker,
                         std::weak_ptr<ui::ImageView>& tick, std::weak_ptr<ui::Label>& label) {
        auto circle = ui::make<ui::View>(Rect(x, 10, 30, 30));
        auto image = ui::make<ui::ImageView>(ImageClass::image("tick"));
        image->setFrame(Rect(5, 5, 20, 20));
        circle->addSubview(image);
        auto text = ui::make<ui::Label>(Rect(x - 35, 45, 100, 24));
        text->setText(Localized::string(title));
        text->setTextAlignment(ui::TextAlignment::center);
        header->addSubview(circle);
        header->addSubview(text);
        marker = circle;
        tick = image;
        label = text;
    };
    // Two markers, with circles at x 100 and 260 of the 390-wide header.
    addMarker(100, "Address", header->stageOneView, header->stageOneTick, header->stageOneTitle);
    addMarker(260, "Payment", header->stageTwoView, header->stageTwoTick, header->stageTwoTitle);
    return {header};
}

std::vector<std::shared_ptr<ui::View>> choosePaymentMethodHeader(const std::shared_ptr<ui::Responder>&) {
    auto header = ui::make<ChoosePaymentMethodHeader>(Rect(0, 0, 390, 40));
    auto base = ui::make<ui::View>(Rect(0, 0, 390, 40));
    auto label = ui::make<ui::Label>(Rect(16, 8, 358, 24));
    label->setFont(ui::Font::boldSystemFont(16));
    base->addSubview(label);
    header->addSubview(base);
    // Matches the frame: the label's bottom at 8 + 24 = 32 is 40 − 8. The constraint is kept so it
    // can be changed later.
    auto bottom = label->bottomAnchor().constraint(base->bottomAnchor(), -8);
    bottom->setActive(true);
    header->baseView = base;
    header->labelHeader = label;
    header->bottomConstraintLabelHeader = bottom;
    return {header};
}

std::vector<std::shared_ptr<ui::View>> nextActionCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<NextActionTableViewCell>(Rect(0, 0, 390, 64));
    auto& content = *cell->contentView();
    auto title = ui::make<ui::Label>(Rect(16, 8, 320, 22));
    auto subTitle = ui::make<ui::Label>(Rect(16, 34, 320, 22));
    content.addSubview(title);
    content.addSubview(subTitle);
    cell->titleLabel = title;
    cell->subTitleLabel = subTitle;
    auto arrow = ui::make<ui::ImageView>(ImageClass::image("next_arrow"));
    arrow->setFrame(Rect(350, 20, 24, 24));
    content.addSubview(arrow);
    cell->nextArrowImageView = arrow;
    // Covers the whole cell and is added last, so it lies over the labels and arrow and takes the
    // taps.
    auto select = ui::make<ui::Button>(Rect(0, 0, 390, 64));
    select->addTarget(cell, &NextActionTableViewCell::selectButtonAction, ui::ControlEvent::touchUpInside);
    select->setAccessibilityIdentifier("nextAction");
    content.addSubview(select);
    return {cell};
}

}  // namespace

void registerUIKitScenes() {
    ui::Storyboard::registerScene("Main", "XIBHandlerViewController", sceneOf<XIBHandlerViewController>(loadBackdrop));
    ui::Storyboard::registerScene("Main", "PickerViewController", sceneOf<PickerViewController>(loadPicker));
    // Reuses loadPicker, which casts the controller to PickerViewController.
    ui::Storyboard::registerScene("Main", "PickerItemViewController", sceneOf<PickerItemViewController>(loadPicker));
    ui::Storyboard::registerScene("Main", "DeletePopUpViewController",
                                  sceneOf<DeletePopUpViewController>(loadDeletePopUp));
    ui::Storyboard::registerScene("Merchant", "CustomerInputViewController",
                                  sceneOf<CustomerInputViewController>(loadCustomerInput));

    ui::Nib::registerNib("TextOnlyTableViewCell", textOnlyCell);
    ui::Nib::registerNib("TextInputTableViewCell", textInputCell);
    ui::Nib::registerNib("RoundedCornerCell", roundedCornerCell);
    // The shared views are registered as part of this call too.
    registerSharedViews();
}

void registerSharedViews() {
    ui::Nib::registerNib("CheckoutHeaderView", checkoutHeader);
    ui::Nib::registerNib("ChoosePaymentMethodHeader", choosePaymentMethodHeader);
    ui::Nib::registerNib("NextActionTableViewCell", nextActionCell);
}

}  // namespace zidedova
