/*
 * Drives the add-card form as a host and a customer use it. A host launch through FrameworkHelper
 * presents AddCardViewController, and HostCallbacks records what the host hears: errors, added
 * cards and dismissals. Tests type into the fields and tick the terms box, then tap Add Card; the
 * card-token POST is answered by routed replies, some of which redirect to issuer pages on the
 * fake server and back to kReturnURL. Each test then checks the request body, the callbacks, any
 * toasts and the form staying or closing. Most tests end by proving the form was freed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cards/CardsFixture.h"
#include "tests/support/ExpiryEntryCases.h"
#include "tests/support/ServerPaths.h"
#include "zidedova/cards/addcard/AddCardView.h"
#include "zidedova/cards/addcard/AddCardViewController.h"
#include "zidedova/cards/threeds/Authentication3DSView.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Switch.h"
#include "zidedova/ui-kit/LaunchScreens.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// One set of recorders per launch, so counts start at zero for every case. Their blocks go to the
// launch as its error, added-card and dismiss callbacks.
struct HostCallbacks {
    Recorder<std::shared_ptr<RazuzError>> errors;
    Recorder<SavedCard> addedCards;
    Counter dismissals;
};

class AddCard : public CardsTest {
protected:
    // The host opens the card tokenizer; the add-card screen is on top.
    std::shared_ptr<AddCardViewController> launchTokenizer(HostCallbacks& callbacks) {
        // The host's language here is "en-gb" and its currency "EGP". EXPECT_TRUE (not ASSERT)
        // lets a failed launch return null and leaves the stop to the caller.
        FrameworkHelper::shared().launchCardTokenizer(host, launchModel(), server.baseURL(), "en-gb", "EGP", true,
                                                      callbacks.errors.block(), callbacks.addedCards.block(),
                                                      callbacks.dismissals.block());
        auto screen = std::dynamic_pointer_cast<AddCardViewController>(host->presentedViewController());
        EXPECT_TRUE(screen);
        return screen;
    }

    std::shared_ptr<ui::TextField> numberField() { return ui.find<ui::TextField>("Card Number"); }
    std::shared_ptr<ui::TextField> expiryField() { return ui.find<ui::TextField>("MM/YY"); }
    std::shared_ptr<ui::TextField> cvvField() { return ui.find<ui::TextField>("CVV"); }
    std::shared_ptr<ui::TextField> confirmField() { return ui.find<ui::TextField>("Confirm CVV"); }
    // The terms box is found by id; the other fields are found by the text they show.
    std::shared_ptr<ui::Button> termsBox() { return ui.byId<ui::Button>("terms"); }

    // Types what a customer types; the CVV fields only when given.
    void fill(const std::string& number, const std::string& expiry, const std::string& cvv,
              const std::string& confirmation, bool agree = true) {
        // An empty cvv or confirmation skips that field entirely, and agree=false leaves the terms
        // box unticked.
        EXPECT_ACCEPTED(ui.type("Card Number", number));
        EXPECT_ACCEPTED(ui.type("MM/YY", expiry));
        if (!cvv.empty()) {
            EXPECT_ACCEPTED(ui.type("CVV", cvv));
        }
        if (!confirmation.empty()) {
            EXPECT_ACCEPTED(ui.type("Confirm CVV", confirmation));
        }
        if (agree) {
            EXPECT_ACCEPTED(ui.tap(termsBox()));
        }
    }

    void tapAdd() { EXPECT_ACCEPTED(ui.tap("Add Card")); }
    void tapDismiss() { EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close"))); }

    // The screen closed and nothing holds it any more.
    void expectClosedAndFreed(std::weak_ptr<AddCardViewController> screen) {
        // One second of simulated time covers the dismissal animation; drain runs any work it
        // queued before the checks.
        ui.advance(1);
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_TRUE(screen.expired());
    }

    // A delay keeps the form waiting long enough for a test to see it wait.
    void routeSaveReply(const std::string& body, double delaySeconds = 0) {
        auto reply = FakeReply::json(200, body);
        // A delay keeps the progress overlay up, so a test can tap while the save is still
        // pending.
        reply.delaySeconds = delaySeconds;
        server.route("POST", kCardTokenPath, reply);
    }
};

}  // namespace

TEST_F(AddCard, TheCardNumberIsShapedAsItIsTyped) {
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    auto number = numberField();

    // The fifth digit brings its space with it, once, and the caret follows.
    EXPECT_EQ(ui.type(number, "12345").changes(), 4);
    EXPECT_EQ(number->text(), "1234 5");
    EXPECT_EQ(number->selectedTextRange(), (ui::TextRange{6, 6}));
    // Backspace on the first digit of a group takes the space too; elsewhere one character.
    EXPECT_EQ(ui.type(number, "6").changes(), 1);
    EXPECT_ACCEPTED(ui.deleteBackward(number));
    EXPECT_EQ(number->text(), "1234 5");
    EXPECT_ACCEPTED(ui.deleteBackward(number));
    EXPECT_EQ(number->text(), "1234");

    // Sixteen digits make four groups; a seventeenth is refused.
    EXPECT_ACCEPTED(ui.replaceText(number, ""));
    EXPECT_ACCEPTED(ui.type(number, "4111111111111111"));
    EXPECT_EQ(number->text(), "4111 1111 1111 1111");
    // The seventeenth digit makes no change and only shows a toast.
    EXPECT_EQ(ui.type(number, "2").changes(), 0);
    EXPECT_EQ(number->text(), "4111 1111 1111 1111");
    EXPECT_EQ(ui.lastToast(), "This field takes no more digits.");

    // One character selected at a group's start: it goes with the space before it, the digit typed is dropped.
    EXPECT_ACCEPTED(ui.select(number, 5, 1));
    EXPECT_ACCEPTED(ui.type(number, "9"));
    EXPECT_EQ(number->text(), "4111111 1111 1111");

    // Letters never get in; digits pasted elsewhere than a group's end go in as they are.
    EXPECT_EQ(ui.paste(number, "12a4").changes(), 0);
    EXPECT_ACCEPTED(ui.replaceText(number, ""));
    EXPECT_EQ(ui.paste(number, "12345678").changes(), 1);
    EXPECT_EQ(number->text(), "12345678");

    // The expiry gets its "/" from the form.
    auto expiry = expiryField();
    // After two month digits the form inserts the "/". "123" becomes "12/3", and a fifth digit
    // after "12/34" is refused.
    EXPECT_ACCEPTED(ui.type(expiry, "123"));
    EXPECT_EQ(expiry->text(), "12/3");
    EXPECT_ACCEPTED(ui.type(expiry, "4"));
    EXPECT_EQ(expiry->text(), "12/34");
    EXPECT_EQ(ui.type(expiry, "5").changes(), 0);
    EXPECT_ACCEPTED(ui.deleteBackward(expiry));
    EXPECT_EQ(expiry->text(), "12/3");
    // Deleting the last year digit also removes the slash, so "12/3" becomes "12".
    EXPECT_ACCEPTED(ui.deleteBackward(expiry));
    EXPECT_EQ(expiry->text(), "12");

    // Three digits of CVV at most, in both fields, shown as dots.
    for (const auto& field : {cvvField(), confirmField()}) {
        // Of four digits typed, only three change the field.
        EXPECT_EQ(ui.type(field, "1234").changes(), 3);
        EXPECT_EQ(field->text(), "123");
        EXPECT_TRUE(field->isSecureTextEntry());
    }
    // The dots in the screen text prove the CVV is masked in what is drawn, not only flagged as
    // secure.
    auto shown = ui.screenText();
    EXPECT_NE(shown.find("Field \"CVV\": •••\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Field \"Confirm CVV\": •••\n"), std::string::npos) << shown;
}

// The expiry takes "12/30" as typed, its "/" where the form puts one; what
// it refuses it names, and only that.
TEST_F(AddCard, TheExpiryTakesItsSlashAndNamesWhatItRefuses) {
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    auto expiry = expiryField();
    // Runs the shared expiry entry cases against this screen's expiry field.
    expectExpiryEntry(ui, expiry);
}

TEST_F(AddCard, ThePartnerCardPrefixHidesTheCVVFields) {
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    auto number = numberField();
    auto cvv = cvvField();
    auto confirmation = confirmField();
    // The fields and their labels must agree: a hidden field with its label still shown fails the
    // EXPECT_EQ inside.
    auto cvvHidden = [&] {
        bool fields = cvv->isHidden() && confirmation->isHidden();
        bool labels = ui.findAll<ui::Label>("CVV").empty() && ui.findAll<ui::Label>("Confirm CVV").empty();
        EXPECT_EQ(fields, labels);
        return fields && labels;
    };
    // Five digits of the prefix leave the CVV shown. The sixth, completing "9818 00", hides both
    // CVV fields. Deleting it shows them again, and completing the number hides them again.
    EXPECT_ACCEPTED(ui.type(number, "98180"));
    EXPECT_FALSE(cvvHidden());
    EXPECT_ACCEPTED(ui.type(number, "0"));
    EXPECT_EQ(number->text(), "9818 00");
    EXPECT_TRUE(cvvHidden());
    // A hidden field refuses typing, with "hidden" as the reason.
    EXPECT_REFUSED_BECAUSE(ui.type(cvv, "1"), "hidden");
    EXPECT_ACCEPTED(ui.deleteBackward(number));
    EXPECT_FALSE(cvvHidden());
    EXPECT_ACCEPTED(ui.type(number, "01234567890"));
    EXPECT_EQ(number->text(), "9818 0012 3456 7890");
    EXPECT_TRUE(cvvHidden());

    // The partner card is saved without a CVV.
    routeSaveReply(R"({"statusCode":200,"card":{"token":"P1","lastFourDigits":"7890"}})");
    EXPECT_ACCEPTED(ui.type(expiryField(), "1230"));
    EXPECT_ACCEPTED(ui.tap(termsBox()));
    tapAdd();
    waitUntil([&] { return callbacks.addedCards.count() > 0; });
    auto body = nlohmann::json::parse(lastRequest().body);
    // The number goes out without its spaces, and the CVV as an empty string.
    EXPECT_EQ(body["cardNumber"], "9818001234567890");
    EXPECT_EQ(body["cvv"], "");
    EXPECT_EQ(callbacks.addedCards.calls[0].token, "P1");
}

// The form is the same wherever it opens: the card tokenizer, Add in the card
// manager, Add New Card in the checkout's saved cards. A card it refuses is
// shown to the person, once, and the form stays up to be corrected; the
// opener hears it (the host, for the card launches; inside the checkout no
// payment failed, and the host hears nothing).
TEST_F(AddCard, WhatTheFormRefusesIsShownWhereverItOpensAndTheFormStays) {
    enum class Place { tokenizer, cardManager, checkout };
    struct Case {
        const char* name;
        std::string number, expiry, cvv, confirmation;
        bool agree;
        bool pasteExpiry;
        std::optional<std::string> message;  // none: the terms toast instead
    };
    // Every case is refused before any request. Terms come first: with the box unticked, only the
    // terms toast shows. The number is checked before the month, so "4111" with month "1" names
    // the number. A pasted "1225" gets no slash and fails as a month. "125" typed becomes "12/5"
    // and fails as a year. A two-digit or missing CVV reports the same mismatch message as
    // differing CVVs.
    const std::vector<Case> cases{
        {"terms not ticked, fields empty", "", "", "", "", false, false, std::nullopt},
        {"confirmation differs", "4111111111111111", "1230", "123", "124", true, false, "The two CVVs don't match."},
        {"two-digit CVV twice", "4111111111111111", "1230", "12", "12", true, false, "The two CVVs don't match."},
        {"no CVV", "4111111111111111", "1230", "", "", true, false, "The two CVVs don't match."},
        {"fifteen digits", "411111111111111", "1230", "123", "123", true, false, "Enter a valid card number."},
        {"number checked before month", "4111", "1", "123", "123", true, false, "Enter a valid card number."},
        {"expiry without a slash", "4111111111111111", "1225", "123", "123", true, true, "Enter a valid expiry month."},
        {"one-digit year", "4111111111111111", "125", "123", "123", true, false, "Enter a valid expiry year."},
    };
    // The saved-card list is empty and the merchant offers only the card method, so the checkout
    // shows a single "Card" row.
    server.route("GET", kCardTokenPath, FakeReply::json(200, cardsReply("[]")));
    server.route("GET", kMerchantPath,
                 FakeReply::json(200, R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"}]})"));
    for (Place place : {Place::tokenizer, Place::cardManager, Place::checkout}) {
        for (const auto& c : cases) {
            const char* where = place == Place::tokenizer     ? "card tokenizer"
                                : place == Place::cardManager ? "card manager"
                                                              : "checkout";
            SCOPED_TRACE(std::string(where) + ": " + c.name);
            HostCallbacks callbacks;
            std::shared_ptr<AddCardViewController> screen;
            // GETs are counted before the launch so the card manager's wait can tell when its list
            // load has arrived.
            const size_t listsAsked = requestsTo("GET");
            if (place == Place::tokenizer) {
                screen = launchTokenizer(callbacks);
            } else if (place == Place::cardManager) {
                FrameworkHelper::shared().launchCardManager(host, launchModel(), server.baseURL(), "en-gb", "EGP", true,
                                                            callbacks.errors.block(), callbacks.addedCards.block(),
                                                            callbacks.dismissals.block());
                waitUntil([&] { return requestsTo("GET") > listsAsked && !ui.progressVisible(); });
                ASSERT_ACCEPTED(ui.tap("Add New Card"));
                screen = ui.top<AddCardViewController>();
            } else {
                auto model = launchModel();
                // With paymentWithCardToken set, choosing Card in the checkout leads to the
                // saved-cards list that offers Add New Card.
                model->paymentWithCardToken = true;
                // The same recorder serves both error callbacks of the anonymous launch.
                auto heard = callbacks.errors.block();
                FrameworkHelper::shared().launchAnonymousSDK(host, true, false, std::nullopt, nullptr, model,
                                                             server.baseURL(), "en-gb", "EGP", false, false, {}, heard,
                                                             heard, {}, {});
                waitUntil([&] { return !ui.progressVisible(); });
                auto cardRow = ui.findRow({"Card"});
                ASSERT_TRUE(cardRow.cell) << ui.screenText();
                ASSERT_ACCEPTED(ui.tap(ui.find<ui::Button>("selectPaymentMethod", cardRow.cell)));
                waitUntil([&] { return !ui.progressVisible(); });
                ASSERT_ACCEPTED(ui.tap("Add New Card"));
                screen = ui.top<AddCardViewController>();
            }
            ASSERT_TRUE(screen) << ui.screenText();
            EXPECT_ACCEPTED(ui.type(numberField(), c.number));
            if (c.pasteExpiry) {
                EXPECT_ACCEPTED(ui.paste(expiryField(), c.expiry));
            } else {
                EXPECT_ACCEPTED(ui.type(expiryField(), c.expiry));
            }
            EXPECT_ACCEPTED(ui.type(cvvField(), c.cvv));
            EXPECT_ACCEPTED(ui.type(confirmField(), c.confirmation));
            if (c.agree) {
                EXPECT_ACCEPTED(ui.tap(termsBox()));
            }
            tapAdd();
            ui.drain();

            const std::string shown = c.message.value_or("Please agree to terms and conditions before adding card");
            auto toasts = ui.toasts();
            // The message must appear exactly once among all toasts, so a message shown twice
            // fails.
            EXPECT_EQ(std::count(toasts.begin(), toasts.end(), shown), 1) << ui.screenText();
            // Only the card launches report a refusal to the host, with errorCode 110 and the same
            // words as the toast. Inside the checkout the host hears nothing, as it also does for
            // the terms toast everywhere.
            if (c.message && place != Place::checkout) {
                ASSERT_EQ(callbacks.errors.count(), 1u);
                EXPECT_EQ(callbacks.errors.calls[0]->errorCode, 110);
                EXPECT_EQ(callbacks.errors.calls[0]->message, c.message);
            } else {
                EXPECT_EQ(callbacks.errors.count(), 0u);
            }
            EXPECT_EQ(requestsTo("POST"), 0u);
            EXPECT_EQ(screen, ui.topViewController());  // the form stays for another try
            EXPECT_EQ(callbacks.addedCards.count(), 0u);

            std::weak_ptr<AddCardViewController> weak = screen;
            tapDismiss();
            screen.reset();
            // Closing the tokenizer's form reaches its dismiss callback. The other two places sit
            // under the host's own presentation, which the host dismisses.
            if (place == Place::tokenizer) {
                EXPECT_EQ(callbacks.dismissals.count, 1);
            } else {
                host->dismiss(false);
            }
            expectClosedAndFreed(weak);
            // Five seconds let this case's toast expire, so the next case's count of one starts
            // clean.
            ui.advance(5);  // the toast goes away
            ui.drain();
        }
    }
}

TEST_F(AddCard, TheTokenizerSavesWithTheDefaultSwitchAndClosesWithTheCard) {
    for (bool makeDefault : {true, false}) {
        SCOPED_TRACE(makeDefault ? "default" : "not default");
        server.clearRequests();
        routeSaveReply(R"({"statusCode":200,"card":{"token":"T1","lastFourDigits":"1111","brand":"Visa Card"}})", 0.3);
        HostCallbacks callbacks;
        auto screen = launchTokenizer(callbacks);
        auto box = termsBox();
        // The terms box shows its state by image name, which changes from unselected_card to
        // selected_card once ticked.
        EXPECT_EQ(box->image(ui::ControlState::normal)->name(), "unselected_card");
        // The box is known by what it does, and says whether it is ticked.
        EXPECT_EQ(ui.find<ui::Button>("Accept the terms and conditions"), box);
        EXPECT_NE(ui.screenText().find("  [Accept the terms and conditions]\n"), std::string::npos);
        fill("4111111111111111", "0427", "123", "123");
        EXPECT_EQ(box->image(ui::ControlState::normal)->name(), "selected_card");
        EXPECT_NE(ui.screenText().find("[Accept the terms and conditions] (selected)"), std::string::npos)
            << ui.screenText();
        if (makeDefault) {
            EXPECT_ACCEPTED(ui.flip("Default card"));
        }
        auto number = numberField();
        auto cvv = cvvField();
        tapAdd();
        EXPECT_REFUSED_BECAUSE(ui.tap("Add Card"), "progress overlay");
        box.reset();

        waitUntil([&] { return callbacks.addedCards.count() > 0; });
        ASSERT_EQ(callbacks.addedCards.count(), 1u);
        EXPECT_EQ(callbacks.addedCards.calls[0].token, "T1");
        EXPECT_EQ(callbacks.addedCards.calls[0].lastFourDigits, "1111");
        EXPECT_EQ(callbacks.errors.count(), 0u);
        // A successful save reports the card without calling the dismiss block.
        EXPECT_EQ(callbacks.dismissals.count, 0);
        auto body = nlohmann::json::parse(lastRequest().body);
        EXPECT_EQ(body["isDefault"], makeDefault);
        EXPECT_EQ(body["cardNumber"], "4111111111111111");
        // The typed "0427" is sent split as month "04" and year "27".
        EXPECT_EQ(body["expiryMonth"], "04");
        EXPECT_EQ(body["expiryYear"], "27");
        EXPECT_EQ(body["cvv"], "123");

        // Nothing typed of the card outlives the screen.
        std::weak_ptr<AddCardViewController> weak = screen;
        screen.reset();
        expectClosedAndFreed(weak);
        // The fields are still held by the test, yet read empty after the screen closes.
        EXPECT_EQ(number->textOrEmpty(), "");
        EXPECT_EQ(cvv->textOrEmpty(), "");
    }
}

// The tokenizer's end callbacks run once its form has closed and the launch
// is over: from either of them the host may launch its checkout.
TEST_F(AddCard, ACheckoutLaunchedFromTheTokenizersEndCallbacksOpens) {
    routeSaveReply(R"({"statusCode":200,"card":{"token":"T1","lastFourDigits":"1111","brand":"Visa Card"}})");
    // byClosing launches the checkout from the dismiss block, after the customer closes the form;
    // otherwise it is launched from the added-card block after a save.
    for (bool byClosing : {true, false}) {
        SCOPED_TRACE(byClosing ? "dismissBlock" : "onAddedNewCard");
        CheckoutFromCallback checkout;
        auto launchCheckout = [&] { launchCheckoutFrom(checkout); };
        Recorder<std::shared_ptr<RazuzError>> errors;
        FrameworkHelper::shared().launchCardTokenizer(
            host, launchModel(), server.baseURL(), "en-gb", "EGP", true, errors.block(),
            [&](SavedCard) {
                if (!byClosing) launchCheckout();
            },
            [&] {
                if (byClosing) launchCheckout();
            });
        if (byClosing) {
            tapDismiss();
        } else {
            fill("4111111111111111", "0427", "123", "123");
            tapAdd();
            // Waits until the checkout either opened or was refused, so a refusal fails the later
            // check instead of a timeout.
            waitUntil([&] { return checkout.opened != nullptr || !checkout.refused.empty(); });
        }
        EXPECT_EQ(errors.count(), 0u);
        expectCheckoutOpenedAfter(checkout, "form");
    }
}

TEST_F(AddCard, DigitsTypedOnAnArabicKeyboardAreShownAndSavedAsDigits) {
    routeSaveReply(R"({"statusCode":200,"card":{"token":"T1","lastFourDigits":"1111","brand":"Visa Card"}})");
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    // Arabic-Indic and Eastern Arabic-Indic digits, as either keyboard types them.
    fill("٤١١١١١١١١١١١١١١١", "۰۴۲۷", "١٢٣", "۱۲۳");
    // The Arabic-Indic digits are shown as ASCII, grouped as usual, and the expiry gets its slash.
    EXPECT_EQ(numberField()->textOrEmpty(), "4111 1111 1111 1111");
    EXPECT_EQ(expiryField()->textOrEmpty(), "04/27");
    tapAdd();
    waitUntil([&] { return callbacks.addedCards.count() > 0; });
    ASSERT_EQ(callbacks.addedCards.count(), 1u);
    auto body = nlohmann::json::parse(lastRequest().body);
    // The body carries ASCII digits too; the CVV typed in one set of digits matches its
    // confirmation typed in the other.
    EXPECT_EQ(body["cardNumber"], "4111111111111111");
    EXPECT_EQ(body["expiryMonth"], "04");
    EXPECT_EQ(body["expiryYear"], "27");
    EXPECT_EQ(body["cvv"], "123");
    std::weak_ptr<AddCardViewController> weak = screen;
    screen.reset();
    expectClosedAndFreed(weak);
}

// The return address is the issuer page's word: the card reaches the host
// only when the platform has it among the customer's saved cards, and as the
// platform keeps it.
TEST_F(AddCard, ThreeDSecureHandsTheHostTheCardOnlyWhenThePlatformHasIt) {
    // The platform's saved-card list holds only T9, ending 1111, created at 5, with brand "Visa".
    // A returned card is checked against this list.
    server.route("GET", kCardTokenPath,
                 FakeReply::json(200, R"({"statusCode":200,"cards":[{"brand":"Visa","creationDate":5,)"
                                      R"("lastFourDigits":"1111","token":"T9"}]})"));
    struct Case {
        const char* name;
        std::string returned;
        bool saved;
    };
    // Only the first return names a card the list holds. The other two name a token the list
    // lacks, or no token at all.
    const std::vector<Case> cases{
        {"saved", "token=T9&lastFourDigits=1111&creationDate=5", true},
        {"forged token", "token=FORGED&lastFourDigits=1111&creationDate=5", false},
        {"forged, without a token", "lastFourDigits=4242&creationDate=9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The issuer page redirects straight to the return address with status 200 and the case's
        // card fields.
        server.route("GET", "/issuer/acs",
                     FakeReply{302, {{"Location", kReturnURL + "?statusCode=200&statusDescription=OK&" + c.returned}},
                               ""});
        // The save reply asks for a redirect to the issuer page instead of returning a card.
        routeSaveReply(R"({"statusCode":200,"nextAction":{"type":"REDIRECT","redirectUrl":")" + server.baseURL() +
                       R"(issuer/acs"}})");
        server.clearRequests();
        HostCallbacks callbacks;
        auto screen = launchTokenizer(callbacks);
        fill("4111111111111111", "0427", "123", "123");
        tapAdd();

        waitUntil([&] { return callbacks.addedCards.count() > 0 || callbacks.errors.count() > 0; });
        // 0.3 seconds let the overlay finish animating away before the checks.
        ui.advance(0.3);
        ui.drain();
        EXPECT_EQ(server.requestCount("GET", "/issuer/acs"), 1u);
        // Each return, accepted or not, causes exactly one fetch of the saved-card list.
        EXPECT_EQ(server.requestCount("GET", kCardTokenPath), 1u);
        if (c.saved) {
            ASSERT_EQ(callbacks.addedCards.count(), 1u);
            const auto& card = callbacks.addedCards.calls[0];
            EXPECT_EQ(card.token, "T9");
            EXPECT_EQ(card.lastFourDigits, "1111");
            EXPECT_EQ(card.creationDate, 5);
            // The brand comes from the platform's list; the return named none.
            EXPECT_EQ(card.brand, "Visa");
            EXPECT_EQ(callbacks.errors.count(), 0u);
        } else {
            EXPECT_EQ(callbacks.addedCards.count(), 0u);
            ASSERT_EQ(callbacks.errors.count(), 1u);
            EXPECT_EQ(callbacks.errors.calls[0]->message, "Your card wasn't saved. Please try again.");
            EXPECT_EQ(ui.lastToast(), "Your card wasn't saved. Please try again.");
            // A rejected return leaves the form up, so the customer closes it here; a saved card
            // closes the form itself.
            tapDismiss();
        }
        std::weak_ptr<AddCardViewController> weak = screen;
        screen.reset();
        expectClosedAndFreed(weak);
        EXPECT_EQ(callbacks.addedCards.count(), c.saved ? 1u : 0u);
    }
}

TEST_F(AddCard, AFailedThreeDSecureCheckReachesTheTokenizerHostAndKeepsTheForm) {
    server.route("GET", "/issuer/acs",
                 FakeReply{302, {{"Location", kReturnURL + "?statusCode=51&statusDescription=Declined"}}, ""});
    // The save reply has a redirect URL but no type, and the issuer page still opens.
    routeSaveReply(R"({"nextAction":{"redirectUrl":")" + server.baseURL() + R"(issuer/acs"}})");
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    fill("4111111111111111", "0427", "123", "123");
    tapAdd();

    waitUntil([&] { return callbacks.errors.count() > 0; });
    ui.advance(0.3);
    ui.drain();
    ASSERT_EQ(callbacks.errors.count(), 1u);
    EXPECT_EQ(callbacks.errors.calls[0]->errorCode, 51);
    EXPECT_EQ(callbacks.errors.calls[0]->message, "Declined");
    EXPECT_EQ(ui.lastToast(), "Declined");
    EXPECT_EQ(callbacks.addedCards.count(), 0u);
    EXPECT_EQ(host->presentedViewController(), screen);

    // The overlay is gone; the customer closes the form.
    for (const auto& view : screen->view()->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<ThreeDSecureView>(view));
    tapDismiss();
    EXPECT_EQ(callbacks.dismissals.count, 1);
    std::weak_ptr<AddCardViewController> weak = screen;
    screen.reset();
    expectClosedAndFreed(weak);
    EXPECT_EQ(callbacks.errors.count(), 1u);
}

// The host hears an issuer page that could not be shown as any other failure:
// an issuer server that refuses the connection as the platform refusing the
// save itself, an address the page may not go to or a return that names no
// status as the one code of a failed page; never the web engine's own numbers.
TEST_F(AddCard, AnIssuerPageThatCannotBeShownReachesTheTokenizerHostAsAnyOtherFailure) {
    // The same refusal of the save request, for comparison.
    std::shared_ptr<RazuzError> refusedSave;
    {
        // A server is started and stopped so that its address refuses connections. The error the
        // host then hears for the save sets the expectation for an issuer that refuses.
        FakePlatformServer down;
        const std::string address = down.baseURL();
        down.stop();
        HostCallbacks callbacks;
        FrameworkHelper::shared().launchCardTokenizer(host, launchModel(), address, "en-gb", "EGP", true,
                                                      callbacks.errors.block(), callbacks.addedCards.block(),
                                                      callbacks.dismissals.block());
        std::weak_ptr<ui::ViewController> screen = host->presentedViewController();
        fill("4111111111111111", "0427", "123", "123");
        tapAdd();
        waitUntil([&] { return callbacks.errors.count() > 0; });
        refusedSave = callbacks.errors.calls.at(0);
        tapDismiss();
        ui.advance(1);
        ui.drain();
        EXPECT_TRUE(screen.expired());
    }
    // Guards the comparison: the first case expects the issuer's refusal to match this one.
    ASSERT_EQ(refusedSave->networkError, NetworkError::ConnectionRefused);

    struct Case {
        const char* name;
        std::string issuerPage;
        int64_t code;
        std::optional<NetworkError> kind;
        std::string words;
    };
    // A refused issuer connection must match the refused save in kind, code and words. A redirect
    // to a file address, or a return with no statusCode, both give code 116 with no network kind.
    const std::vector<Case> cases{
        {"the issuer refuses the connection", "http://127.0.0.1:1/acs", 102, NetworkError::ConnectionRefused,
         *refusedSave->message},
        {"the issuer sends the page to a file", server.baseURL() + "issuer/to-file", 116, std::nullopt,
         "The card issuer's page could not be shown."},
        {"the issuer's page returns naming no status", server.baseURL() + "issuer/no-status", 116, std::nullopt,
         "The card issuer's page could not be shown."},
    };
    server.route("GET", "/issuer/to-file", FakeReply{302, {{"Location", "file:///etc/passwd"}}, ""});
    // This return carries a card field but no statusCode.
    server.route("GET", "/issuer/no-status", FakeReply{302, {{"Location", kReturnURL + "?lastFourDigits=1111"}}, ""});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        routeSaveReply(R"({"nextAction":{"redirectUrl":")" + c.issuerPage + R"("}})");
        HostCallbacks callbacks;
        auto screen = launchTokenizer(callbacks);
        fill("4111111111111111", "0427", "123", "123");
        tapAdd();
        waitUntil([&] { return callbacks.errors.count() > 0; });
        ui.advance(0.3);
        ui.drain();
        ASSERT_EQ(callbacks.errors.count(), 1u);
        const auto& heard = *callbacks.errors.calls[0];
        EXPECT_EQ(heard.errorCode, c.code);
        EXPECT_EQ(heard.networkError, c.kind);
        EXPECT_EQ(heard.message, c.words);
        if (c.kind) {
            // Checks that the refused issuer and the refused save report the same code, not only
            // the listed one.
            EXPECT_EQ(heard.errorCode, refusedSave->errorCode);
        }
        EXPECT_EQ(ui.lastToast(), c.words);
        EXPECT_EQ(callbacks.addedCards.count(), 0u);
        EXPECT_EQ(host->presentedViewController(), screen);
        tapDismiss();
        std::weak_ptr<AddCardViewController> weak = screen;
        screen.reset();
        expectClosedAndFreed(weak);
        EXPECT_EQ(callbacks.errors.count(), 1u);
    }
}

TEST_F(AddCard, ASaveTheServerRefusesIsShownAndReportedAndTheFormStays) {
    server.route("POST", kCardTokenPath, FakeReply::json(400, R"({"statusDescription":"Card refused"})"));
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    fill("4111111111111111", "0427", "123", "123");
    tapAdd();
    // A 400 reply's statusDescription reaches both the host and the toast. The overlay goes, and
    // the form stays for another try.
    waitUntil([&] { return callbacks.errors.count() > 0; });
    ASSERT_EQ(callbacks.errors.count(), 1u);
    EXPECT_EQ(callbacks.errors.calls[0]->message, "Card refused");
    EXPECT_EQ(ui.lastToast(), "Card refused");
    EXPECT_FALSE(ui.progressVisible());
    EXPECT_EQ(host->presentedViewController(), screen);

    // A second try goes out again.
    routeSaveReply(R"({"card":{"token":"T2"}})");
    tapAdd();
    waitUntil([&] { return callbacks.addedCards.count() > 0; });
    EXPECT_EQ(requestsTo("POST"), 2u);
    EXPECT_EQ(callbacks.addedCards.calls[0].token, "T2");
}

TEST_F(AddCard, ARedirectWithoutAnAddressOpensAnEmptyOverlayThatTheCustomerCloses) {
    routeSaveReply(R"({"nextAction":{"type":"REDIRECT"}})");
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    fill("4111111111111111", "0427", "123", "123");
    tapAdd();
    std::shared_ptr<Authentication3DSView> overlay;
    // The overlay is found among the form's subviews, and the wait ends as soon as it appears.
    waitUntil([&] {
        for (const auto& view : screen->view()->subviews())
            if (auto found = std::dynamic_pointer_cast<Authentication3DSView>(view)) overlay = found;
        return overlay != nullptr;
    });
    ui.advance(0.3);
    ui.drain();
    EXPECT_EQ(overlay->frame().origin.y, 0);  // slid up over the form
    // A redirect without an address loads nothing in the overlay's web view.
    EXPECT_TRUE(overlay->webView->loadedRequests().empty());
    std::weak_ptr<Authentication3DSView> weakOverlay = overlay;
    EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close", overlay)));
    overlay.reset();
    ui.advance(0.3);
    ui.drain();
    EXPECT_TRUE(weakOverlay.expired());
    // Closing this overlay reports nothing to the host, and the form stays.
    EXPECT_EQ(callbacks.errors.count() + callbacks.addedCards.count() + callbacks.dismissals.count, 0u);
    EXPECT_EQ(host->presentedViewController(), screen);
}

TEST_F(AddCard, AReplyWithNeitherCardNorRedirectIsReportedAsUnreadable) {
    routeSaveReply(R"({"statusCode":200})");
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    fill("4111111111111111", "0427", "123", "123");
    tapAdd();
    waitUntil([&] { return callbacks.errors.count() > 0; });
    // A 200 reply carrying neither a card nor a redirect is reported with code 102.
    EXPECT_EQ(callbacks.errors.calls[0]->errorCode, 102);
    EXPECT_EQ(callbacks.addedCards.count(), 0u);
    EXPECT_EQ(host->presentedViewController(), screen);
}

TEST_F(AddCard, WhileTheCardIsSavingTheFormWaitsAndOneRequestGoesOut) {
    auto reply = FakeReply::json(200, R"({"card":{"token":"T3"}})");
    reply.delaySeconds = 0.5;
    server.route("POST", kCardTokenPath, reply);
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    fill("4111111111111111", "0427", "123", "123");
    tapAdd();
    EXPECT_TRUE(ui.progressVisible());
    // While the overlay covers the form, a second tap is refused, so only one POST goes out.
    EXPECT_REFUSED_BECAUSE(ui.tap("Add Card"), "progress overlay");
    waitUntil([&] { return callbacks.addedCards.count() > 0; });
    EXPECT_EQ(requestsTo("POST"), 1u);
    EXPECT_EQ(callbacks.addedCards.count(), 1u);
}
