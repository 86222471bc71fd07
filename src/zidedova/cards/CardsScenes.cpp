#include "zidedova/cards/CardsScenes.h"

#include <memory>

#include "zidedova/cards/addcard/AddCardView.h"
#include "zidedova/cards/addcard/AddCardViewController.h"
#include "zidedova/cards/choosecard/CardListTableViewCell.h"
#include "zidedova/cards/choosecard/ChooseCardView.h"
#include "zidedova/cards/savedcards/SavedCardsTableViewCell.h"
#include "zidedova/cards/savedcards/SavedCardsViewController.h"
#include "zidedova/cards/threeds/Authentication3DSView.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/Switch.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"

// The layouts of the card screens, views and cells: which views they hold,
// where, and how their outlets and actions are connected.

namespace zidedova {

namespace {

using ui::Rect;

Rect screenBounds() { return ui::Screen::main().bounds(); }

// A button whose tap calls `action` on `owner`, held weakly.
template <class T>
std::shared_ptr<ui::Button> actionButton(const std::shared_ptr<T>& owner, Rect frame, void (T::*action)()) {
    auto button = ui::make<ui::Button>(frame);
    if (owner) button->addTarget(owner, action, ui::ControlEvent::touchUpInside);
    return button;
}

std::shared_ptr<ui::Label> label(Rect frame, std::optional<std::string> text = std::nullopt) {
    auto made = ui::make<ui::Label>(frame);
    made->setText(std::move(text));
    return made;
}

std::shared_ptr<ui::TextField> field(Rect frame, const std::string& placeholder, bool secure = false) {
    auto made = ui::make<ui::TextField>(frame);
    made->setPlaceholder(placeholder);
    made->setKeyboardType(ui::KeyboardType::numberPad);
    made->setSecureTextEntry(secure);
    return made;
}

void addAll(ui::View& parent, std::initializer_list<std::shared_ptr<ui::View>> views) {
    for (const auto& view : views) parent.addSubview(view);
}

// The card form; its owner is the form view.
std::vector<std::shared_ptr<ui::View>> addCardLayout(const std::shared_ptr<ui::Responder>& owner) {
    auto form = std::dynamic_pointer_cast<AddCardView>(owner);
    const double width = screenBounds().width();
    auto content = ui::make<ui::View>(screenBounds());
    content->setBackgroundColor(ui::Color::white());

    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto title = label(Rect(20, 50, width - 100, 30), std::string("New Card"));
    auto dismiss = actionButton(form, Rect(width - 60, 45, 40, 40), &AddCardView::dismissAddCardButtonAction);
    dismiss->setImage(ImageClass::image("cross"), ui::ControlState::normal);
    addAll(*header, {title, dismiss});

    auto detailsTitle = label(Rect(20, 120, width - 40, 24), std::string("Card Details"));
    auto number = field(Rect(20, 150, width - 40, 50), "Card Number");
    auto expiry = field(Rect(20, 230, (width - 60) / 2, 50), "MM/YY");
    auto cvvCaption = label(Rect(20, 290, width - 40, 20), std::string("CVV"));
    auto cvv = field(Rect(20, 315, (width - 60) / 2, 50), "CVV", true);
    auto confirmCaption = label(Rect(20, 375, width - 40, 20), std::string("Confirm CVV"));
    auto confirm = field(Rect(20, 400, (width - 60) / 2, 50), "Confirm CVV", true);
    auto defaultCaption = label(Rect(20, 470, width - 110, 31));
    auto isDefault = ui::make<ui::Switch>(Rect(width - 71, 470, 51, 31));
    auto terms = actionButton(form, Rect(20, 520, 30, 30), &AddCardView::checkBoxPressed);
    terms->setAccessibilityIdentifier("terms");
    auto termsText = label(Rect(60, 520, width - 80, 30), std::string("I agree to the terms and conditions"));
    auto add = actionButton(form, Rect(20, 580, width - 40, 50), &AddCardView::addNewCardButtonAction);
    add->setTitle(std::string("Add Card"), ui::ControlState::normal);
    addAll(*content, {header, detailsTitle, number, expiry, cvvCaption, cvv, confirmCaption, confirm, defaultCaption,
                      isDefault, terms, termsText, add});

    if (form) {
        auto delegate = std::static_pointer_cast<ui::TextFieldDelegate>(form);
        for (const auto& f : {number, expiry, cvv, confirm}) f->setDelegate(delegate);
        form->headerView = header;
        form->labelHeader = title;
        form->buttonDismiss = dismiss;
        form->labelCardDetailsHeader = detailsTitle;
        form->creditCardNumberTextField = number;
        form->expirationDateTextField = expiry;
        form->cvvLabel = cvvCaption;
        form->cvvTextField = cvv;
        form->confirmCVVLabel = confirmCaption;
        form->confirmPINTextField = confirm;
        form->defaultCardLabel = defaultCaption;
        form->isDefaultSwitch = isDefault;
        form->termsCheckBox = terms;
        form->buttonAddCard = add;
    }
    return {content};
}

std::vector<std::shared_ptr<ui::View>> authentication3DSLayout(const std::shared_ptr<ui::Responder>&) {
    auto bounds = screenBounds();
    auto overlay = ui::make<Authentication3DSView>(bounds);
    overlay->setBackgroundColor(ui::Color::white());
    auto dismiss = actionButton(overlay, Rect(bounds.width() - 60, 40, 40, 40),
                                &Authentication3DSView::dismissWebViewButtonAction);
    dismiss->setImage(ImageClass::image("cross"), ui::ControlState::normal);
    auto container = ui::make<ui::View>(Rect(0, 90, bounds.width(), bounds.height() - 90));
    addAll(*overlay, {dismiss, container});
    overlay->webViewContainer = container;
    overlay->dismissButton = dismiss;
    return {overlay};
}

std::vector<std::shared_ptr<ui::View>> savedCardCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<SavedCardsTableViewCell>(Rect(0, 0, 390, 120));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 104));
    auto brand = ui::make<ui::ImageView>(Rect(16, 16, 48, 32));
    auto owner = label(Rect(80, 12, 200, 22));
    auto number = label(Rect(80, 40, 200, 22));
    auto expiry = label(Rect(80, 68, 200, 22));
    auto remove = actionButton(cell, Rect(300, 36, 44, 32), &SavedCardsTableViewCell::removeCardButtonAction);
    remove->setTitle(Localized::string("remove_card"), ui::ControlState::normal);
    addAll(*base, {brand, owner, number, expiry, remove});
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    cell->cardTypeImageView = brand;
    cell->expireInTitle = owner;
    cell->cardNumberLabel = number;
    cell->expiresInLabel = expiry;
    cell->removeButton = remove;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> cardListCell(const std::shared_ptr<ui::Responder>&) {
    auto cell = ui::make<CardListTableViewCell>(Rect(0, 0, 390, 90));
    auto base = ui::make<ui::View>(Rect(16, 8, 358, 74));
    auto brand = ui::make<ui::ImageView>(Rect(16, 20, 48, 32));
    auto number = label(Rect(80, 12, 200, 22));
    auto expiry = label(Rect(80, 40, 200, 22));
    auto owner = label(Rect(80, 40, 0, 0));
    auto mark = ui::make<ui::ImageView>(Rect(310, 25, 24, 24));
    auto select = actionButton(cell, Rect(0, 0, 358, 74), &CardListTableViewCell::selectCardButtonAction);
    select->setAccessibilityIdentifier("select_card");
    addAll(*base, {brand, number, expiry, owner, mark, select});
    cell->contentView()->addSubview(base);
    cell->baseView = base;
    cell->cardTypeImageView = brand;
    cell->selectCardImageView = mark;
    cell->cardNumberLabel = number;
    cell->expiresInLabel = expiry;
    cell->cardOwnerName = owner;
    cell->selectButton = select;
    return {cell};
}

std::vector<std::shared_ptr<ui::View>> chooseCardLayout(const std::shared_ptr<ui::Responder>&) {
    auto bounds = screenBounds();
    const double width = bounds.width();
    auto panel = ui::make<ChooseCardView>(bounds);
    auto base = ui::make<ui::View>(bounds);
    auto title = label(Rect(20, 20, width - 100, 30), std::string("Saved Cards"));
    auto dismiss = actionButton(panel, Rect(width - 60, 15, 40, 40), &ChooseCardView::dismissButtonAction);
    dismiss->setImage(ImageClass::image("cross"), ui::ControlState::normal);
    auto table = ui::make<ui::TableView>(Rect(0, 70, width, 300));
    auto height = table->heightAnchor().constraint(300);
    height->setActive(true);
    auto add = actionButton(panel, Rect(20, 390, width - 40, 50), &ChooseCardView::addNewCardButtonAction);
    add->setTitle(std::string("Add New Card"), ui::ControlState::normal);
    addAll(*base, {title, dismiss, table, add});
    panel->addSubview(base);
    panel->baseView = base;
    panel->labelHeader = title;
    panel->dismissButton = dismiss;
    panel->tableView = table;
    panel->heightTableView = height;
    panel->addNewCardButton = add;
    return {panel};
}

void loadSavedCards(ui::ViewController& controller) {
    auto& screen = static_cast<SavedCardsViewController&>(controller);
    auto self = std::static_pointer_cast<SavedCardsViewController>(screen.shared_from_this());
    auto bounds = screenBounds();
    const double width = bounds.width();
    auto root = ui::make<ui::View>(bounds);
    auto background = ui::make<ui::View>(bounds);
    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto back = actionButton(self, Rect(10, 45, 44, 44), &SavedCardsViewController::backButtonAction);
    back->setTitle(std::string("Back"), ui::ControlState::normal);
    auto title = label(Rect(64, 50, width - 128, 30), std::string("Saved Cards"));
    addAll(*header, {back, title});
    auto table = ui::make<ui::TableView>(Rect(0, 100, width, bounds.height() - 190));
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    auto add = actionButton(self, Rect(20, bounds.height() - 80, width - 40, 50),
                            &SavedCardsViewController::addNewCardButtonAction);
    add->setTitle(std::string("Add New Card"), ui::ControlState::normal);
    addAll(*root, {background, header, table, add});
    screen.backgroundView = background;
    screen.headerView = header;
    screen.labelHeader = title;
    screen.backButton = back;
    screen.addNewCardButton = add;
    screen.tableView = table;
    screen.setView(root);
}

void loadAddCard(ui::ViewController& controller) {
    auto& screen = static_cast<AddCardViewController&>(controller);
    auto root = ui::make<ui::View>(screenBounds());
    root->setBackgroundColor(ui::Color::white());
    screen.backgroundView = root;
    screen.setView(root);
}

}  // namespace

void registerCardsScenes() {
    ui::Storyboard::registerScene("CardDetails", "AddCardViewController", sceneOf<AddCardViewController>(loadAddCard));
    ui::Storyboard::registerScene("CardDetails", "SavedCardsViewController",
                                  sceneOf<SavedCardsViewController>(loadSavedCards));
    ui::Nib::registerNib("AddCardView", addCardLayout);
    ui::Nib::registerNib("Authentication3DSView", authentication3DSLayout);
    ui::Nib::registerNib("SavedCardsTableViewCell", savedCardCell);
    ui::Nib::registerNib("CardListTableViewCell", cardListCell);
    ui::Nib::registerNib("ChooseCardView", chooseCardLayout);
}

}  // namespace zidedova
