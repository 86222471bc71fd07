/*
 * Loads the customer's saved cards, shows them as table rows and hands a picked card back to the
 * caller. setUp sizes the panel, runs loadSavedCards and then stores the four callbacks.
 * loadSavedCards makes the panel the table's data source and delegate, binds the view model and
 * only then asks CardInfo for the list. A list arriving on the view model's cards subject is
 * stored, sizes the table and is turned into rows by the helper. The row binding then reloads the
 * table. A tapped row comes back through the helper to select, and an error shows the failure
 * label, a toast and errorCardBlock.
 */
#include "zidedova/cards/choosecard/ChooseCardView.h"

#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/services/CardInfo.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/Toast.h"
#include "zidedova/ui-kit/ViewModelReply.h"
#include "zidedova/ui-kit/ViewStyling.h"

namespace zidedova {

// Delegates creation to instantiateCardChooser and narrows the resulting CardChooserView with
// dynamic_pointer_cast. If the made panel is not a ChooseCardView, completion receives a null
// pointer.
void ChooseCardView::instantiate(ui::Rect frame, std::function<void(SavedCard)> successCardBlock,
                                 std::function<void(std::shared_ptr<RazuzError>)> errorCardBlock,
                                 std::function<void()> selectAddNewCard, std::function<void()> selectDismissView,
                                 std::function<void(std::shared_ptr<ChooseCardView>)> completion) {
    instantiateCardChooser(frame, std::move(successCardBlock), std::move(errorCardBlock), std::move(selectAddNewCard),
                           std::move(selectDismissView),
                           [completion = std::move(completion)](std::shared_ptr<CardChooserView> panel) {
                               // An empty completion is skipped, so the panel is made even when
                               // nobody waits for it.
                               if (completion) completion(std::dynamic_pointer_cast<ChooseCardView>(panel));
                           });
}

// Creates the helper and its view model lazily on first use. Every later call, including the const
// savedCards, reaches this same pair, so the bindings and the rows share one state.
ChooseCardHelper& ChooseCardView::helper() {
    if (!helper_) helper_ = std::make_shared<ChooseCardHelper>(std::make_shared<ChooseCardViewModel>());
    return *helper_;
}

void ChooseCardView::setUp(ui::Rect frame, std::function<void(SavedCard)> successCardBlock,
                           std::function<void(std::shared_ptr<RazuzError>)> errorCardBlock,
                           std::function<void()> selectAddNewCard, std::function<void()> selectDismissView) {
    setFrame(frame);
    loadSavedCards();
    this->successCardBlock = std::move(successCardBlock);
    this->errorCardBlock = std::move(errorCardBlock);
    this->selectAddNewCard = std::move(selectAddNewCard);
    this->selectDismissView = std::move(selectDismissView);
}

const std::vector<SavedCard>& ChooseCardView::savedCards() const {
    // The const_cast is needed because helper() is non-const: it may create the helper on first
    // use. Before any list has arrived, this returns an empty vector.
    return const_cast<ChooseCardView*>(this)->helper().viewModel->savedCards;
}

// Pushes the given list through the same cards subject a loaded list uses, so it is stored, sized
// and turned into rows by the bindViewModel subscriber on the main scheduler.
void ChooseCardView::showCards(const std::vector<SavedCard>& cards) { helper().viewModel->cards.onNext(cards); }

void ChooseCardView::setupStyle() {
    // Each outlet is locked and skipped if it is gone. Without a configured SDK style, the add
    // button gets no background colour.
    if (auto base = baseView.lock()) base->setBackgroundColor(lightBackgroundColor());
    if (auto label = labelHeader.lock()) label->setTextColor(customDarkTextColor());
    if (auto button = addNewCardButton.lock()) {
        const auto& style = SDKInitializeModel::shared().style;
        button->setBackgroundColor(style ? std::optional<ui::Color>(style->primaryColor()) : std::nullopt);
        button->layer().cornerRadius = 15;
    }
}

// shared_from_this requires the panel to be owned by a shared_ptr when this runs. bindViewModel
// must come before requestSavedCards, because cards is a publish subject and a list sent before
// anyone subscribed would not reach the table.
void ChooseCardView::loadSavedCards() {
    if (auto base = baseView.lock()) {
        base->setFrame(frame());
        roundCorners(*base, ui::RectCorner::topLeft | ui::RectCorner::topRight, 20);
    }
    auto self = std::static_pointer_cast<ChooseCardView>(shared_from_this());
    if (auto table = tableView.lock()) {
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        table->registerNib(ui::Nib("CardListTableViewCell"), "CardListTableViewCell");
    }
    bindViewModel();
    requestSavedCards();
}

// Hides any earlier failure message first, so a retry starts from a clean panel. The cards that
// are already shown stay until a new list arrives.
void ChooseCardView::requestSavedCards() {
    showLoadFailure(false);
    auto viewModel = helper().viewModel;
    viewModel->isLoading.setValue(true);
    CardInfo::shared().getSavedCards(
        replyTo(viewModel, [](ChooseCardViewModel& model, std::optional<std::vector<SavedCard>> cards) {
            // A reply without a list shows no cards.
            model.cards.onNext(cards.value_or(std::vector<SavedCard>{}));
        }));
}

// Reloads and retries only resend the request. They do not call loadSavedCards, which would add a
// second set of subscriptions.
void ChooseCardView::reloadSavedCards() { requestSavedCards(); }

void ChooseCardView::tryAgainButtonAction() { requestSavedCards(); }

// A list that could not be loaded must not read as a customer without cards:
// the panel says so and offers to ask again.
void ChooseCardView::showLoadFailure(bool failed) {
    if (auto label = failureLabel.lock()) {
        // When failed is false, the text is cleared and the label hidden. The try-again button
        // follows the same flag.
        label->setText(failed ? std::optional<std::string>(Localized::string("saved_cards_not_loaded")) : std::nullopt);
        label->setHidden(!failed);
    }
    if (auto button = tryAgainButton.lock()) button->setHidden(!failed);
}

// Each handler holds the panel weakly, so the subscriptions kept in disposeBag and the helper
// callback do not keep the panel alive.
void ChooseCardView::bindViewModel() {
    std::weak_ptr<ChooseCardView> weakSelf = std::static_pointer_cast<ChooseCardView>(shared_from_this());
    auto& viewModel = *helper().viewModel;
    auto main = rx::MainScheduler::instance();
    disposeBag.insert(viewModel.cards.observeOn(main).subscribe([weakSelf](const std::vector<SavedCard>& cards) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->helper().viewModel->savedCards = cards;
        // The table height follows the card count: 0 cards give 0, 1 card gives 150, and 4 cards
        // give 300 with scrolling.
        if (auto height = self->heightTableView.lock()) height->setConstant(cardTableHeight(cards.size()));
        // buildRows reads savedCards, so the list must be stored on the line before.
        self->helper().buildRows();
    }));
    viewModel.rowViewModels.bind([weakSelf](const std::vector<std::shared_ptr<RowViewModel>>&) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto table = self->tableView.lock()) table->reloadData();
    });
    bindLoading(viewModel);
    disposeBag.insert(viewModel.error.observeOn(main).subscribe([weakSelf](const std::shared_ptr<RazuzError>& error) {
        auto self = weakSelf.lock();
        if (!self) return;
        // Rows of an earlier list stay: they are cards the customer has.
        if (auto height = self->heightTableView.lock())
            height->setConstant(cardTableHeight(self->helper().viewModel->savedCards.size()));
        self->showLoadFailure(true);
        showToast(Localized::string("saved_cards_not_loaded"));
        if (self->errorCardBlock) self->errorCardBlock(error);
    }));
    // Row taps reach the panel only through this callback, which each row calls via the helper.
    helper().didSelectCard = [weakSelf](SavedCard card) {
        if (auto self = weakSelf.lock()) self->select(card);
    };
}

// The selection is stored before the rows are rebuilt, so each new row compares its card with the
// new pick and its selection image moves. The panel stays open.
void ChooseCardView::select(const SavedCard& card) {
    helper().viewModel->selectedCard = card;
    helper().buildRows();
    if (successCardBlock) successCardBlock(card);
}

// Fades the panel to alpha 0 over 0.3 seconds, then removes it from its superview. Both steps skip
// a panel that has already been released.
void ChooseCardView::hideView() {
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animate(
        0.3,
        [weak] {
            if (auto view = weak.lock()) view->setAlpha(0);
        },
        [weak](bool) {
            if (auto view = weak.lock()) view->removeFromSuperview();
        });
}

void ChooseCardView::addNewCardButtonAction() {
    if (selectAddNewCard) selectAddNewCard();
}

// selectDismissView runs as soon as the fade has been started, not after the removal.
void ChooseCardView::dismissButtonAction() {
    hideView();
    if (selectDismissView) selectDismissView();
}

// Counts the same rowViewModels list that cellForRowAt indexes, so both agree on the number of
// rows.
int ChooseCardView::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(helper().viewModel->rowViewModels.value().size());
}

std::shared_ptr<ui::TableViewCell> ChooseCardView::cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto& rows = helper().viewModel->rowViewModels.value();
    // A row index outside the current rows gets a blank cell instead of reading past the end.
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= rows.size()) return ui::make<ui::TableViewCell>();
    const auto& row = rows[indexPath.row];
    auto identifier = helper().cellIdentifier(row);
    // An empty identifier, returned for a row type the helper does not know, also yields a blank
    // cell.
    auto cell = identifier.empty() ? nullptr : table.dequeueReusableCell(identifier, indexPath);
    if (!cell) return ui::make<ui::TableViewCell>();
    // Cells that are not CellConfigurable are returned without data.
    if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(row);
    cell->layoutIfNeeded();
    return cell;
}

// Row heights come from each cell's own layout.
double ChooseCardView::heightForRowAt(ui::TableView&, const ui::IndexPath&) { return ui::automaticDimension; }

}  // namespace zidedova
