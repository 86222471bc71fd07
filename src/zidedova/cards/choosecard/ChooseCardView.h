#pragma once
// The panel on which the customer picks a saved card for a payment, or asks
// to add a new one. It loads the cards itself; a pick is handed back and the
// panel stays open until its dismiss control closes it.

#include <functional>
#include <memory>

#include "zidedova/cards/choosecard/ChooseCardViewModel.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/ui-kit/CardScreens.h"

namespace zidedova::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace zidedova::ui

namespace zidedova {

class ChooseCardView : public CardChooserView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using CardChooserView::CardChooserView;

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::TableView> tableView;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::LayoutConstraint> heightTableView;
    std::weak_ptr<ui::Button> addNewCardButton;
    std::weak_ptr<ui::Button> dismissButton;
    // Shown, in place of the rows, while the list could not be loaded.
    std::weak_ptr<ui::Label> failureLabel;
    std::weak_ptr<ui::Button> tryAgainButton;
    rx::DisposeBag disposeBag;

    std::function<void(SavedCard)> successCardBlock;
    std::function<void(std::shared_ptr<RazuzError>)> errorCardBlock;
    std::function<void()> selectAddNewCard;
    std::function<void()> selectDismissView;

    // Makes a panel from the layout "ChooseCardView" (see instantiateCardChooser).
    static void instantiate(ui::Rect frame, std::function<void(SavedCard)> successCardBlock,
                            std::function<void(std::shared_ptr<RazuzError>)> errorCardBlock,
                            std::function<void()> selectAddNewCard, std::function<void()> selectDismissView,
                            std::function<void(std::shared_ptr<ChooseCardView>)> completion);

    ChooseCardHelper& helper();

    void awakeFromNib() override { setupStyle(); }
    virtual void setupStyle();
    virtual void loadSavedCards();
    virtual void hideView();
    virtual void bindViewModel();
    void addNewCardButtonAction();
    void dismissButtonAction();
    void tryAgainButtonAction();

    const std::vector<SavedCard>& savedCards() const override;
    void showCards(const std::vector<SavedCard>& cards) override;
    void reloadSavedCards() override;
    void setUp(ui::Rect frame, std::function<void(SavedCard)> successCardBlock,
               std::function<void(std::shared_ptr<RazuzError>)> errorCardBlock, std::function<void()> selectAddNewCard,
               std::function<void()> selectDismissView) override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRowAt(ui::TableView&, const ui::IndexPath&) override { return false; }
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    ui::TableViewCell::EditingStyle editingStyleForRowAt(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCell::EditingStyle::none;
    }

private:
    void select(const SavedCard& card);
    void requestSavedCards();
    void showLoadFailure(bool failed);
    std::shared_ptr<ChooseCardHelper> helper_;
};

}  // namespace zidedova
