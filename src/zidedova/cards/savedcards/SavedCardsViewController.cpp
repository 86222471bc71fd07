/*
 * Shows the customer's saved cards with controls to remove one or add one. viewDidLoad styles the
 * screen, registers the row nib and binds the view model, and every viewWillAppear fetches the
 * list again. A new value of the view model's cards rebuilds rows through SavedCardsController and
 * publishes the list on the launch success channel. The row binding then reloads the table.
 * Removal goes from a row's control or a delete swipe, through a confirmation popup, to
 * deleteCard. The card is then dropped by token from the list and from CardInfo's copy. Adding
 * presents the add-card form and appends the card it saves.
 */
#include "zidedova/cards/savedcards/SavedCardsViewController.h"

#include <algorithm>
#include <any>

#include "zidedova/cards/addcard/AddCardViewController.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/services/CardInfo.h"
#include "zidedova/ui-kit/DeletePopUpViewController.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/Toast.h"
#include "zidedova/ui-kit/ViewModelReply.h"

namespace zidedova {

// The style is read once, at construction, and setupStyle uses this copy.
SavedCardsViewController::SavedCardsViewController() : style(SDKInitializeModel::shared().style) {}

SavedCardsController& SavedCardsViewController::controller() {
    if (!controller_) controller_ = std::make_shared<SavedCardsController>(std::make_shared<SavedCardsViewModel>());
    return *controller_;
}

void SavedCardsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupStyle();
    if (auto table = tableView.lock())
        table->registerNib(ui::Nib("SavedCardsTableViewCell"), "SavedCardsTableViewCell");
    bindViewModel();
}

// Refetching on every appearance means the list is also reloaded after the presented add-card form
// closes.
void SavedCardsViewController::viewWillAppear(bool) { loadSavedCards(); }

void SavedCardsViewController::setupStyle() {
    if (backgroundView) backgroundView->setBackgroundColor(ui::Color::white());
    if (auto header = headerView.lock())
        header->setBackgroundColor(style ? std::optional<ui::Color>(style->headerColor()) : std::nullopt);
    if (auto label = labelHeader.lock()) label->setTextColor(customDarkTextColor());
    if (auto button = addNewCardButton.lock()) {
        button->setBackgroundColor(style ? std::optional<ui::Color>(style->primaryColor()) : std::nullopt);
        button->layer().cornerRadius = 15;
    }
    if (auto table = tableView.lock()) table->setBackgroundColor(ui::Color::white());
}

// keep holds the screen alive through dismissOrPop. dismissBlock is copied beforehand, so the
// callback still runs after the screen has left.
void SavedCardsViewController::backButtonAction() {
    // The host hears once the screen has closed and the launch is over.
    auto keep = shared_from_this();
    auto told = dismissBlock;
    dismissOrPop();
    if (told) told();
}

void SavedCardsViewController::bindViewModel() {
    std::weak_ptr<SavedCardsViewController> weakSelf =
        std::static_pointer_cast<SavedCardsViewController>(shared_from_this());
    auto& viewModel = *controller().viewModel;
    bindLoading(viewModel);
    disposeBag.insert(viewModel.error.observeOn(rx::MainScheduler::instance())
                          .subscribe([](const std::shared_ptr<RazuzError>& error) { showToast(failureText(error)); }));
    // Every new cards value, including those set after a removal or an add, is sent on the launch
    // success channel as std::any.
    viewModel.cards.bind([weakSelf](const std::vector<SavedCard>& cards) {
        if (auto self = weakSelf.lock()) self->controller().buildRows();
        LaunchChannels::shared().success.onNext(std::any(cards));
    });
    viewModel.rowViewModels.bind([weakSelf](const std::vector<std::shared_ptr<RowViewModel>>&) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto table = self->tableView.lock()) table->reloadData();
    });
    // Rows call this when their remove control is tapped. It leads to the confirmation popup.
    controller().removeSelectedCard = [weakSelf](SavedCard card) {
        if (auto self = weakSelf.lock()) self->confirmCardRemoval(card);
    };
}

// Unlike the chooser panel, this screen shows no failure state. A reply without a list becomes an
// empty list.
void SavedCardsViewController::loadSavedCards() {
    auto viewModel = controller().viewModel;
    viewModel->isLoading.setValue(true);
    CardInfo::shared().getSavedCards(
        replyTo(viewModel, [](SavedCardsViewModel& model, std::optional<std::vector<SavedCard>> cards) {
            // A reply without a list means the customer has no cards.
            model.cards.setValue(cards.value_or(std::vector<SavedCard>{}));
        }));
}

void SavedCardsViewController::confirmCardRemoval(const SavedCard& card) {
    std::weak_ptr<SavedCardsViewController> weakSelf =
        std::static_pointer_cast<SavedCardsViewController>(shared_from_this());
    // The message shows the last four digits, for example "xxxx - 4242". Without digits it is just
    // "xxxx - ".
    DeletePopUpViewController::present(shared_from_this(), Localized::string("delete_card_title"),
                                       "xxxx - " + card.lastFourDigits.value_or(""), Localized::string("remove_card"),
                                       [weakSelf, card] {
                                           if (auto self = weakSelf.lock()) self->removeCard(card);
                                       });
}

void SavedCardsViewController::removeCard(const SavedCard& card) {
    auto viewModel = controller().viewModel;
    viewModel->isLoading.setValue(true);
    std::weak_ptr<SavedCardsViewModel> weakViewModel = viewModel;
    // The card's token is captured instead of a row index, because the list can change while the
    // request is running. Only the first card with an equal token is removed.
    CardInfo::shared().deleteCard(card, [weakViewModel, token = card.token](std::optional<RazuzSDKStatusCode>,
                                                                            std::shared_ptr<RazuzError> failure) {
        auto viewModel = weakViewModel.lock();
        if (!viewModel) return;
        viewModel->isLoading.setValue(false);
        if (failure) {
            showToast(failureText(failure));
            return;
        }
        auto cards = viewModel->cards.value();
        auto found = std::find_if(cards.begin(), cards.end(), [&](const SavedCard& c) { return c.token == token; });
        // If the card is no longer in the list, the list and CardInfo's copy are left as they are.
        if (found == cards.end()) return;
        cards.erase(found);
        viewModel->cards.setValue(cards);
        // CardInfo's cached list is kept equal to the screen's list.
        CardInfo::shared().savedCards = cards;
    });
}

void SavedCardsViewController::addNewCardButtonAction() {
    auto made = ui::Storyboard("CardDetails").instantiateViewController("AddCardViewController");
    auto screen = std::dynamic_pointer_cast<AddCardViewController>(made);
    // If the storyboard does not produce an AddCardViewController, nothing is presented.
    if (!screen) return;
    std::weak_ptr<SavedCardsViewController> weakSelf =
        std::static_pointer_cast<SavedCardsViewController>(shared_from_this());
    screen->setupAddCardView(
        "", [] {},
        [weakSelf](std::shared_ptr<RazuzError> error) {
            auto self = weakSelf.lock();
            if (!self) return;
            // The form has shown it to the person already.
            if (self->errorBlock) self->errorBlock(error);
            LaunchChannels::shared().error.onNext(error);
            // A save whose outcome is not known may have kept the card: the
            // list shows what the platform holds.
            if (error && LaunchOutcome::outcomeUnknown(*error)) self->loadSavedCards();
        },
        [weakSelf](SavedCard card) {
            auto self = weakSelf.lock();
            if (!self) return;
            if (self->onAddNewCard) self->onAddNewCard(card);
            auto& cards = self->controller().viewModel->cards;
            // The card is appended in place, and CardInfo's copy is then set to the whole new
            // list.
            cards.modify([&](std::vector<SavedCard>& list) { list.push_back(card); });
            CardInfo::shared().savedCards = cards.value();
            // The list the person comes back to shows the card already, not
            // only once the change has gone round the main queue.
            self->controller().buildRows();
            if (auto table = self->tableView.lock()) table->reloadData();
        },
        [] {});
    present(screen, true);
}

// Counts the same row list that cellForRowAt reads.
int SavedCardsViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(controller().viewModel->rowViewModels.value().size());
}

std::shared_ptr<ui::TableViewCell> SavedCardsViewController::cellForRowAt(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    const auto& rows = controller().viewModel->rowViewModels.value();
    // Row indexes outside the current rows get a blank cell.
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= rows.size()) return ui::make<ui::TableViewCell>();
    const auto& row = rows[indexPath.row];
    auto identifier = controller().cellIdentifier(row);
    // An empty identifier from the controller yields a blank cell instead of a dequeue.
    auto cell = identifier.empty() ? nullptr : table.dequeueReusableCell(identifier, indexPath);
    if (!cell) return ui::make<ui::TableViewCell>();
    if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(row);
    cell->layoutIfNeeded();
    return cell;
}

// Only the delete style acts. The card is taken from cards at the row's index and still goes
// through the confirmation popup.
void SavedCardsViewController::commitEditingStyle(ui::TableView&, ui::TableViewCell::EditingStyle editingStyle,
                                                  const ui::IndexPath& indexPath) {
    if (editingStyle != ui::TableViewCell::EditingStyle::delete_) return;
    const auto& cards = controller().viewModel->cards.value();
    // An index past the list, for example after the list has shrunk, is ignored.
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= cards.size()) return;
    confirmCardRemoval(cards[indexPath.row]);
}

// Row heights come from each cell's own layout.
double SavedCardsViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) { return ui::automaticDimension; }

}  // namespace zidedova
