/*
 * Exercises the kit's overlays: dismissal that depends on navigation, alerts with a text field or
 * a settings link, the picker sheets and the delete pop-up. OverlayTest presents each one on the
 * fixture's root and reads it back through presented, which casts the root's presented controller
 * and yields null when nothing, or something else, is shown. The picker and pop-up present
 * functions build their controller on a later main-queue turn, so the tests drain the pump before
 * looking for them. Each answer arrives through a callback that the test records, so the test can
 * check the index and text it was called with, or that it was never called.
 */
#include <gtest/gtest.h>

#include "tests/ui-kit/UIKitFixture.h"
#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/NavigationController.h"
#include "zidedova/platform/ui/PickerView.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/DeletePopUpViewController.h"
#include "zidedova/ui-kit/PickerViewController.h"
#include "zidedova/ui-kit/XIBHandlerViewController.h"

namespace zidedova {
namespace {

class OverlayTest : public test::UIKitFixture {
protected:
    template <class C>
    std::shared_ptr<C> presented() {
        return std::dynamic_pointer_cast<C>(root->presentedViewController());
    }
};

// A screen pushed onto a navigation stack is not modal, so dismissOrPop pops it and the navigation
// stays presented. The stack's first screen is presented through its navigation from root, so it
// counts as modal and dismissOrPop dismisses the whole navigation.
TEST_F(OverlayTest, DismissOrPopPopsAPushedScreenAndDismissesAPresentedRoot) {
    auto first = std::make_shared<BaseViewController>();
    auto second = std::make_shared<BaseViewController>();
    auto navigation = ui::NavigationController::create(first);
    root->present(navigation, false);
    navigation->pushViewController(second, false);

    EXPECT_FALSE(isModal(*second));
    second->dismissOrPop();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(root->presentedViewController(), navigation);

    EXPECT_TRUE(isModal(*first));
    first->dismissOrPop();
    EXPECT_FALSE(root->presentedViewController());

    // With no navigation controller and no presenter a screen counts as modal.
    EXPECT_TRUE(isModal(BaseViewController()));
}

// In the first alert the last argument is true and the field is a secure entry. The callback gets
// the tapped action's index (Pay is 1) and the typed text with its spaces and newline trimmed. The
// second alert, answered without text, reports index 0 and an empty string.
TEST_F(OverlayTest, TextFieldAlertHandsBackTheTappedIndexAndTheTrimmedText) {
    std::vector<std::pair<size_t, std::string>> answers;
    root->showTextFieldAlert(
        std::string("CVV"), std::string("Enter the code"), std::string("CVV"), ui::KeyboardType::numberPad,
        {"Cancel", "Pay"}, [&](size_t index, const std::string& text) { answers.emplace_back(index, text); }, true);
    auto alert = presented<ui::AlertController>();
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->textFields().size(), 1u);
    auto field = alert->textFields().front();
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->keyboardType(), ui::KeyboardType::numberPad);
    EXPECT_EQ(field->placeholder(), "CVV");
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[1]->title(), "Pay");
    EXPECT_ACCEPTED(ui.answerAlert("Pay", {"  123\n"}));

    root->showTextFieldAlert(std::nullopt, std::nullopt, std::nullopt, ui::KeyboardType::defaultType, {"OK"},
                             [&](size_t index, const std::string& text) { answers.emplace_back(index, text); });
    EXPECT_ACCEPTED(ui.answerAlert("OK"));

    // A pasted code may bring no-break and ideographic spaces along.
    root->showTextFieldAlert(
        std::nullopt, std::nullopt, std::nullopt, ui::KeyboardType::numberPad, {"OK"},
        [&](size_t index, const std::string& text) { answers.emplace_back(index, text); }, true);
    // The pasted code is wrapped in a no-break space and an ideographic space. Both are trimmed as
    // well, leaving 482913.
    EXPECT_ACCEPTED(ui.paste(ui.alert()->textFields().front(), "\u00A0482913\u3000"));
    EXPECT_ACCEPTED(ui.answerAlert("OK"));
    EXPECT_EQ(answers, (std::vector<std::pair<size_t, std::string>>{{1, "123"}, {0, ""}, {0, "482913"}}));
}

// Settings opens the settings URL only when the application reports its scheme as openable. With
// no openable schemes the tap is accepted but nothing opens. An absent title and message still
// give a Settings action.
TEST_F(OverlayTest, SettingsAlertOpensTheSettingsOnlyWhenTheyCanBeOpened) {
    auto& application = ui::Application::shared();
    application.setOpenableSchemes({});
    root->showSettingsAlert(std::string("Location Permissions Denied"),
                            std::string("Allow location access in Settings to pick your address on the map."));
    auto alert = presented<ui::AlertController>();
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertAction::Style::cancel);
    EXPECT_EQ(alert->actions()[1]->title(), "Settings");
    EXPECT_ACCEPTED(ui.answerAlert("Settings"));
    EXPECT_TRUE(application.openedURLs().empty());

    application.setOpenableSchemes({"app-settings"});
    root->showSettingsAlert(std::nullopt, std::nullopt);
    EXPECT_ACCEPTED(ui.answerAlert("Settings"));
    EXPECT_EQ(application.openedURLs(), std::vector<std::string>{ui::Application::openSettingsURLString});
}

// The entries contain duplicates. The wheel starts on the first equal entry: Giza at 1 rather than
// 3, and Alex at 2 rather than 4. It starts on row 0 when the selection is absent or not in the
// list. Close hands back the preselected row exactly once.
TEST_F(OverlayTest, PickerPreselectsTheFirstEqualEntryAndTheCrossHandsItBack) {
    struct Case {
        std::optional<std::string> selected;
        int expectedRow;
    } cases[] = {{std::string("Giza"), 1}, {std::string("Alex"), 2}, {std::string("Aswan"), 0}, {std::nullopt, 0}};
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, int>> chosen;
        PickerViewController::present(
            root,
            {std::string("Cairo"), std::string("Giza"), std::string("Alex"), std::string("Giza"), std::string("Alex")},
            c.selected, [&](const std::string& text, int index) { chosen.emplace_back(text, index); });
        EXPECT_FALSE(root->presentedViewController());  // made on a later turn
        pump.drain();
        auto picker = presented<PickerViewController>();
        ASSERT_TRUE(picker);
        auto wheel = picker->picker.lock();
        ASSERT_TRUE(wheel);
        EXPECT_EQ(wheel->selectedRow(0), c.expectedRow);
        EXPECT_ACCEPTED(ui.tap("Close"));
        EXPECT_FALSE(root->presentedViewController());
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(chosen.front().second, c.expectedRow);
    }
}

// The item picker shows each entry in a centred label 48 points tall. Spinning to the absent entry
// and closing hands back empty text with index 1.
TEST_F(OverlayTest, PickerRowsShowTheirTextsAndAnAbsentEntryComesBackEmpty) {
    std::vector<std::pair<std::string, int>> chosen;
    PickerItemViewController::present(root, {std::string("Cash"), std::nullopt}, std::nullopt,
                                      [&](const std::string& text, int index) { chosen.emplace_back(text, index); });
    pump.drain();
    auto picker = std::dynamic_pointer_cast<PickerItemViewController>(root->presentedViewController());
    ASSERT_TRUE(picker);
    auto wheel = picker->picker.lock();
    auto row = std::dynamic_pointer_cast<ui::Label>(wheel->viewForRow(0, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), "Cash");
    EXPECT_EQ(row->frame().height(), 48);
    EXPECT_EQ(row->textAlignment(), ui::TextAlignment::center);
    EXPECT_ACCEPTED(ui.spin(wheel, 1));
    EXPECT_ACCEPTED(ui.tap("Close"));
    EXPECT_EQ(chosen, (std::vector<std::pair<std::string, int>>{{"", 1}}));
}

// The row's label starts with Giza but contains no line break, escape or direction-override
// character, and it stays under 1000 bytes. The callback still receives the original string
// unchanged.
TEST_F(OverlayTest, APickerShowsAServersNameAsTextAndHandsItBackAsItCame) {
    // Controls, a direction override and 50 KB, as a hostile lookup could send.
    const std::string hostile = "Giza\n\x1b[2J\u202Eazig" + std::string(50000, 'x');
    std::vector<std::pair<std::string, int>> chosen;
    PickerViewController::present(root, {std::string("Cairo"), hostile}, std::nullopt,
                                  [&](const std::string& text, int index) { chosen.emplace_back(text, index); });
    pump.drain();
    auto picker = presented<PickerViewController>();
    ASSERT_TRUE(picker);
    auto wheel = picker->picker.lock();
    auto row = std::dynamic_pointer_cast<ui::Label>(wheel->viewForRow(1, 0));
    ASSERT_TRUE(row);
    const std::string shown = row->text().value_or("");
    EXPECT_EQ(shown.rfind("Giza", 0), 0u) << shown.substr(0, 40);
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    EXPECT_EQ(shown.find("\u202E"), std::string::npos);
    EXPECT_LT(shown.size(), 1000u);
    EXPECT_ACCEPTED(ui.spin(wheel, 1));
    EXPECT_ACCEPTED(ui.tap("Close"));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front().first, hostile);
}

// An empty picker closes through Close without calling back. With one entry, touches ending on the
// card's top edge or inside the card keep the overlay up, while a touch above the card closes it.
// None of these touches calls the choice callback.
TEST_F(OverlayTest, AnEmptyPickerOrATouchAboveTheCardClosesWithoutAChoice) {
    bool called = false;
    PickerViewController::present(root, {}, std::nullopt, [&](const std::string&, int) { called = true; });
    pump.drain();
    EXPECT_ACCEPTED(ui.tap("Close"));
    EXPECT_FALSE(root->presentedViewController());

    PickerViewController::present(root, {std::string("A")}, std::nullopt,
                                  [&](const std::string&, int) { called = true; });
    pump.drain();
    auto picker = presented<PickerViewController>();
    auto card = picker->containerView.lock();
    ASSERT_TRUE(card);
    // The card's frame is left below the screen's bounds (no layout pass moves
    // it up), so no touch of the screen reaches it: these two go to the
    // controller directly.
    touchEnded(*picker, card, {20, 0});  // on the card's top edge: stays
    pump.drain();
    EXPECT_EQ(root->presentedViewController(), picker);
    touchEnded(*picker, card, {20, 5});  // inside the card: stays
    pump.drain();
    EXPECT_EQ(root->presentedViewController(), picker);
    EXPECT_ACCEPTED(ui.touch(picker->view(), {20, 10}));  // above it: closes
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(called);
}

// The backdrop is a separate controller whose view is added to the root's view at full alpha, and
// the picker is presented over full screen. Its card has only the top corners rounded, at 30. The
// picker covers the backdrop, so touches on the backdrop are refused. A touch on the picker's
// clear top closes the picker, removes the backdrop and runs dismissCompletion.
TEST_F(OverlayTest, TheBackdropDimsThePresenterAndATouchOnItClosesTheOverlay) {
    bool closed = false;
    PickerViewController::present(root, {std::string("A")}, std::nullopt, [](const std::string&, int) {});
    pump.drain();
    auto picker = presented<PickerViewController>();
    picker->dismissCompletion = [&] { closed = true; };
    auto backdrop = picker->xibHandler();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->view()->superview(), root->view());
    EXPECT_EQ(backdrop->view()->alpha(), 1);
    EXPECT_EQ(picker->modalPresentationStyle(), ui::ModalPresentationStyle::overFullScreen);
    auto card = picker->containerView.lock();
    ASSERT_TRUE(card->layer().mask);
    EXPECT_EQ(card->layer().mask->path->corners, ui::RectCorner::topLeft | ui::RectCorner::topRight);
    EXPECT_EQ(card->layer().mask->path->cornerRadii, (ui::Size{30, 30}));

    // The backdrop dims the screen below the overlay's clear top; a touch there closes both.
    EXPECT_REFUSED_BECAUSE(ui.touch(backdrop->view(), {10, 10}), "covered by a presented screen");
    EXPECT_ACCEPTED(ui.touch(picker->view(), {10, 10}));
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(backdrop->view()->superview());
    EXPECT_TRUE(closed);
}

// When the storyboard scene is missing, present shows nothing, even after the queue is drained.
TEST_F(OverlayTest, TheOverlayIsNotMadeWhenItsSceneIsMissing) {
    ui::Storyboard::unregisterScene("Main", "PickerViewController");
    PickerViewController::present(root, {std::string("A")}, std::nullopt, [](const std::string&, int) {});
    pump.drain();
    EXPECT_FALSE(root->presentedViewController());
}

// The callback runs once, while the pop-up is still presented, and the pop-up closes after it. No
// button title is given, so the button has none, and the image comes from the layout.
TEST_F(OverlayTest, DeletePopUpRunsTheCallbackOnceBeforeClosing) {
    int taps = 0;
    bool openWhenCalled = false;
    DeletePopUpViewController::present(root, std::string("Delete card"), std::string("Sure?"), std::nullopt, [&] {
        ++taps;
        openWhenCalled = root->presentedViewController() != nullptr;
    });
    pump.drain();
    auto card = presented<DeletePopUpViewController>();
    ASSERT_TRUE(card);
    auto button = card->removeButton.lock();
    EXPECT_FALSE(button->title(ui::ControlState::normal));  // no title given
    EXPECT_EQ(card->titleLabel.lock()->text(), "Delete card");
    EXPECT_EQ(card->subTitleLabel.lock()->text(), "Sure?");
    EXPECT_EQ(card->deleteImageView.lock()->image()->name(), "delete_popup");  // the layout's picture
    EXPECT_ACCEPTED(ui.tap(button));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(openWhenCalled);
    EXPECT_FALSE(root->presentedViewController());
}

// In this variant the button is titled Accept, and nullptr in the fifth argument leaves the image
// view with an empty image rather than none. Close dismisses the pop-up without calling the last
// callback.
TEST_F(OverlayTest, DeletePopUpVariantWithoutAnImageShowsAnEmptyOneAndTheCrossCallsNothing) {
    int taps = 0;
    DeletePopUpViewController::present(root, std::string("Offer"), std::string("Take it"), std::string("Accept"),
                                       nullptr, [&] { ++taps; });
    pump.drain();
    auto card = presented<DeletePopUpViewController>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->removeButton.lock()->title(ui::ControlState::normal), "Accept");
    auto image = card->deleteImageView.lock()->image();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isEmpty());
    EXPECT_ACCEPTED(ui.tap("Close"));
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace zidedova
