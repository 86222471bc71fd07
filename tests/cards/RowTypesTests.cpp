/*
 * Checks that the saved-cards controller and the card chooser each map only their own cell
 * view-model type to a cell identifier; a RowViewModel of any other kind, here ForeignRow, must
 * stop a debug build with "Unexpected view model type".
 */
#include <gtest/gtest.h>

#include "zidedova/cards/choosecard/ChooseCardViewModel.h"
#include "zidedova/cards/savedcards/SavedCardsViewModel.h"

using namespace zidedova;

namespace {
class ForeignRow : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "ForeignTableViewCell"; }
};
}  // namespace

TEST(CardRowTypes, ARowOfAnotherKindStopsDebugBuildsAndGetsNoCell) {
    // Other tests leave the HTTP session's worker running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto foreign = std::make_shared<ForeignRow>();
    auto saved = std::make_shared<SavedCardsController>(std::make_shared<SavedCardsViewModel>());
    auto chooser = std::make_shared<ChooseCardHelper>(std::make_shared<ChooseCardViewModel>());
    // In a debug build the statement must die in a child process; in a release build it runs in
    // place, so the inner EXPECT_EQ checks that the foreign row gets an empty identifier.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(saved->cellIdentifier(foreign), ""), "Unexpected view model type");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(chooser->cellIdentifier(foreign), ""), "Unexpected view model type");
    EXPECT_EQ(saved->cellIdentifier(std::make_shared<SavedCardsCellViewModel>()), "SavedCardsTableViewCell");
    EXPECT_EQ(chooser->cellIdentifier(std::make_shared<CardListCellViewModel>()), "CardListTableViewCell");
}
