/*
 * Declares the saved-cards screen's view controller, which also serves as its table view's data
 * source and delegate and reaches its rows through a shared SavedCardsController. The subviews are
 * held through weak pointers, which must be locked before each use. The dispose bag keeps the
 * screen's Rx subscriptions for as long as the controller lives.
 */
#pragma once
// The card manager: lists the customer's saved cards, removes one after the
// customer confirms, and adds one through the add-card screen.

#include <functional>
#include <memory>
#include <optional>

#include "zidedova/cards/savedcards/SavedCardsViewModel.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/launch/Style.h"
#include "zidedova/ui-kit/BaseViewController.h"
#include "zidedova/ui-kit/LaunchScreens.h"

namespace zidedova::ui {
class Button;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class SavedCardsViewController : public BaseViewController,
                                 public SavedCardsScreen,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    SavedCardsViewController();

    // Held strongly, unlike the subviews below, so the controller by itself keeps this view alive.
    std::shared_ptr<ui::View> backgroundView;
    std::weak_ptr<ui::View> headerView;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::Button> backButton;
    std::weak_ptr<ui::Button> addNewCardButton;
    std::weak_ptr<ui::TableView> tableView;
    rx::DisposeBag disposeBag;
    std::optional<Style> style;

    SavedCardsController& controller();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    virtual void setupStyle();
    void backButtonAction();
    virtual void bindViewModel();
    void confirmCardRemoval(const SavedCard& card);
    void removeCard(const SavedCard& card);
    void addNewCardButtonAction();

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                            const ui::IndexPath& indexPath) override;
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void loadSavedCards();
    // Shared rather than owned outright, because SavedCardsController derives from
    // enable_shared_from_this and hands weak references to itself to every row it builds.
    std::shared_ptr<SavedCardsController> controller_;
};

}  // namespace zidedova
