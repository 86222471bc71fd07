#include <gtest/gtest.h>

#include "tests/cards/CardsFixture.h"
#include "zidedova/cards/addcard/AddCardView.h"
#include "zidedova/cards/addcard/AddCardViewController.h"
#include "zidedova/cards/threeds/Authentication3DSView.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Switch.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

struct HostCallbacks {
    Calls<std::shared_ptr<RazuzError>> errors;
    Calls<SavedCard> addedCards;
    Counter dismissals;
};

class AddCard : public CardsTest {
protected:
    // The host opens the card tokenizer; the add-card screen is on top.
    std::shared_ptr<AddCardViewController> launchTokenizer(HostCallbacks& callbacks) {
        FrameworkHelper::shared().launchCardTokenizer(host, launchModel(), server.baseURL(), "en-gb", "EGP", true,
                                                      callbacks.errors.block(), callbacks.addedCards.block(),
                                                      callbacks.dismissals.block());
        auto screen = std::dynamic_pointer_cast<AddCardViewController>(host->presentedViewController());
        EXPECT_TRUE(screen);
        return screen;
    }

    static std::shared_ptr<ui::TextField> numberField(AddCardViewController& screen) {
        return screen.form()->creditCardNumberTextField.lock();
    }
    static std::shared_ptr<ui::TextField> expiryField(AddCardViewController& screen) {
        return screen.form()->expirationDateTextField.lock();
    }
    static std::shared_ptr<ui::TextField> cvvField(AddCardViewController& screen) {
        return screen.form()->cvvTextField.lock();
    }
    static std::shared_ptr<ui::TextField> confirmField(AddCardViewController& screen) {
        return screen.form()->confirmPINTextField.lock();
    }

    // Types what a customer types; the expiry and CVV only when given.
    void fill(AddCardViewController& screen, const std::string& number, const std::string& expiry,
              const std::string& cvv, const std::string& confirmation, bool agree = true) {
        ui.type(numberField(screen), number);
        ui.type(expiryField(screen), expiry);
        if (!cvv.empty()) ui.type(cvvField(screen), cvv);
        if (!confirmation.empty()) ui.type(confirmField(screen), confirmation);
        if (agree) EXPECT_TRUE(ui.tap(screen.form()->termsCheckBox.lock()));
    }

    void tapAdd(AddCardViewController& screen) { EXPECT_TRUE(ui.tap(screen.form()->buttonAddCard.lock())); }

    // The screen closed and nothing holds it any more.
    void expectClosedAndFreed(std::weak_ptr<AddCardViewController> screen) {
        ui.advance(1);
        ui.drain();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_TRUE(screen.expired());
    }

    void routeSaveReply(const std::string& body) { server.route("POST", kCardTokenPath, FakeReply::json(200, body)); }
};

}  // namespace

TEST_F(AddCard, TheCardNumberIsShapedAsItIsTyped) {
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    auto number = numberField(*screen);

    // The fifth digit brings its space with it, once, and the caret follows.
    EXPECT_EQ(ui.type(number, "12345"), 4);
    EXPECT_EQ(number->text(), "1234 5");
    EXPECT_EQ(number->selectedTextRange(), (ui::TextRange{6, 6}));
    // Backspace on the first digit of a group takes the space too; elsewhere one character.
    EXPECT_EQ(ui.type(number, "6"), 1);
    ui.deleteBackward(number);
    EXPECT_EQ(number->text(), "1234 5");
    ui.deleteBackward(number);
    EXPECT_EQ(number->text(), "1234");

    // Sixteen digits make four groups; a seventeenth is refused.
    number->setText(std::string());
    ui.type(number, "4111111111111111");
    EXPECT_EQ(number->text(), "4111 1111 1111 1111");
    EXPECT_EQ(ui.type(number, "2"), 0);
    EXPECT_EQ(number->text(), "4111 1111 1111 1111");

    // One character selected at a group's start: it goes with the space before it, the digit typed is dropped.
    ui.select(number, 5, 1);
    ui.type(number, "9");
    EXPECT_EQ(number->text(), "4111111 1111 1111");

    // Letters never get in; digits pasted elsewhere than a group's end go in as they are.
    EXPECT_FALSE(ui.paste(number, "12a4"));
    number->setText(std::string());
    EXPECT_TRUE(ui.paste(number, "12345678"));
    EXPECT_EQ(number->text(), "12345678");

    // The expiry gets its "/" from the form.
    auto expiry = expiryField(*screen);
    ui.type(expiry, "123");
    EXPECT_EQ(expiry->text(), "12/3");
    ui.type(expiry, "4");
    EXPECT_EQ(expiry->text(), "12/34");
    EXPECT_EQ(ui.type(expiry, "5"), 0);
    ui.deleteBackward(expiry);
    EXPECT_EQ(expiry->text(), "12/3");
    ui.deleteBackward(expiry);
    EXPECT_EQ(expiry->text(), "12");

    // Three digits of CVV at most, in both fields.
    for (const auto& field : {cvvField(*screen), confirmField(*screen)}) {
        EXPECT_EQ(ui.type(field, "1234"), 3);
        EXPECT_EQ(field->text(), "123");
        EXPECT_TRUE(field->isSecureTextEntry());
    }
}

TEST_F(AddCard, ThePartnerCardPrefixHidesTheCVVFields) {
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    auto form = screen->form();
    auto number = numberField(*screen);
    auto cvvHidden = [&] {
        bool all = form->cvvTextField.lock()->isHidden() && form->confirmPINTextField.lock()->isHidden() &&
                   form->cvvLabel.lock()->isHidden() && form->confirmCVVLabel.lock()->isHidden();
        bool any = form->cvvTextField.lock()->isHidden() || form->confirmPINTextField.lock()->isHidden() ||
                   form->cvvLabel.lock()->isHidden() || form->confirmCVVLabel.lock()->isHidden();
        EXPECT_EQ(all, any);
        return all;
    };
    ui.type(number, "98180");
    EXPECT_FALSE(cvvHidden());
    ui.type(number, "0");
    EXPECT_EQ(number->text(), "9818 00");
    EXPECT_TRUE(cvvHidden());
    ui.deleteBackward(number);
    EXPECT_FALSE(cvvHidden());
    ui.type(number, "01234567890");
    EXPECT_EQ(number->text(), "9818 0012 3456 7890");
    EXPECT_TRUE(cvvHidden());

    // The partner card is saved without a CVV.
    routeSaveReply(R"({"statusCode":200,"card":{"token":"P1","lastFourDigits":"6789"}})");
    ui.type(expiryField(*screen), "1230");
    ui.tap(form->termsCheckBox.lock());
    tapAdd(*screen);
    waitUntil([&] { return callbacks.addedCards.count() > 0; });
    auto body = nlohmann::json::parse(lastRequest().body);
    EXPECT_EQ(body["cardNumber"], "9818001234567890");
    EXPECT_EQ(body["cvv"], "");
    EXPECT_EQ(callbacks.addedCards.values[0].token, "P1");
}

TEST_F(AddCard, WhatTheFormRefusesReachesTheHostAsAValidationError) {
    struct Case {
        const char* name;
        std::string number, expiry, cvv, confirmation;
        bool agree;
        bool pasteExpiry;
        std::optional<std::string> message;  // none: the terms toast instead
    };
    const std::vector<Case> cases{
        {"terms not ticked, fields empty", "", "", "", "", false, false, std::nullopt},
        {"confirmation differs", "4111111111111111", "1230", "123", "124", true, false, "cvvMismatch"},
        {"two-digit CVV twice", "4111111111111111", "1230", "12", "12", true, false, "cvvMismatch"},
        {"no CVV", "4111111111111111", "1230", "", "", true, false, "cvvMismatch"},
        {"fifteen digits", "411111111111111", "1230", "123", "123", true, false, "invalidCardNumber"},
        {"number checked before month", "4111", "1", "123", "123", true, false, "invalidCardNumber"},
        {"expiry without a slash", "4111111111111111", "1225", "123", "123", true, true, "invalidMonth"},
        {"one-digit year", "4111111111111111", "125", "123", "123", true, false, "invalidYear"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostCallbacks callbacks;
        auto screen = launchTokenizer(callbacks);
        ui.type(numberField(*screen), c.number);
        if (c.pasteExpiry) {
            ui.paste(expiryField(*screen), c.expiry);
        } else {
            ui.type(expiryField(*screen), c.expiry);
        }
        ui.type(cvvField(*screen), c.cvv);
        ui.type(confirmField(*screen), c.confirmation);
        if (c.agree) ui.tap(screen->form()->termsCheckBox.lock());
        tapAdd(*screen);
        ui.drain();

        if (c.message) {
            ASSERT_EQ(callbacks.errors.count(), 1u);
            EXPECT_EQ(callbacks.errors.values[0]->errorCode, 110);
            EXPECT_EQ(callbacks.errors.values[0]->message, c.message);
            EXPECT_TRUE(ui.toasts().empty());
        } else {
            EXPECT_EQ(callbacks.errors.count(), 0u);
            EXPECT_EQ(ui.lastToast(), "Please agree to terms and conditions before adding card");
        }
        EXPECT_EQ(requestsTo("POST"), 0u);
        EXPECT_EQ(screen, host->presentedViewController());  // the form stays for another try
        EXPECT_EQ(callbacks.addedCards.count(), 0u);

        std::weak_ptr<AddCardViewController> weak = screen;
        EXPECT_TRUE(ui.tap(screen->form()->buttonDismiss.lock()));
        screen.reset();
        EXPECT_EQ(callbacks.dismissals.count, 1);
        expectClosedAndFreed(weak);
        ui.advance(5);  // the toast goes away
        ui.drain();
    }
}

TEST_F(AddCard, TheTokenizerSavesWithTheDefaultSwitchAndClosesWithTheCard) {
    for (bool makeDefault : {true, false}) {
        SCOPED_TRACE(makeDefault ? "default" : "not default");
        server.clearRequests();
        routeSaveReply(R"({"statusCode":200,"card":{"token":"T1","lastFourDigits":"1111","brand":"Visa Card"}})");
        HostCallbacks callbacks;
        auto screen = launchTokenizer(callbacks);
        auto box = screen->form()->termsCheckBox.lock();
        fill(*screen, "4111111111111111", "0427", "123", "123");
        EXPECT_EQ(box->image(ui::ControlState::normal)->name(), "selected_card");
        if (makeDefault) screen->form()->isDefaultSwitch.lock()->toggle();
        auto number = numberField(*screen);
        auto cvv = cvvField(*screen);
        tapAdd(*screen);
        box.reset();

        waitUntil([&] { return callbacks.addedCards.count() > 0; });
        ASSERT_EQ(callbacks.addedCards.count(), 1u);
        EXPECT_EQ(callbacks.addedCards.values[0].token, "T1");
        EXPECT_EQ(callbacks.addedCards.values[0].lastFourDigits, "1111");
        EXPECT_EQ(callbacks.errors.count(), 0u);
        EXPECT_EQ(callbacks.dismissals.count, 0);
        auto body = nlohmann::json::parse(lastRequest().body);
        EXPECT_EQ(body["isDefault"], makeDefault);
        EXPECT_EQ(body["cardNumber"], "4111111111111111");
        EXPECT_EQ(body["expiryMonth"], "04");
        EXPECT_EQ(body["expiryYear"], "27");
        EXPECT_EQ(body["cvv"], "123");

        // Nothing typed of the card outlives the screen.
        std::weak_ptr<AddCardViewController> weak = screen;
        screen.reset();
        expectClosedAndFreed(weak);
        EXPECT_EQ(number->textOrEmpty(), "");
        EXPECT_EQ(cvv->textOrEmpty(), "");
    }
}

TEST_F(AddCard, ThreeDSecureThatSucceedsHandsTheHostTheCardFromTheReturnAddress) {
    server.route("GET", "/issuer/acs",
                 FakeReply{302,
                           {{"Location", kReturnURL + "?statusCode=200&statusDescription=OK&token=T9&lastFourDigits=1111"
                                                      "&creationDate=5"}},
                           ""});
    routeSaveReply(R"({"statusCode":200,"nextAction":{"type":"REDIRECT","redirectUrl":")" + server.baseURL() +
                   R"(issuer/acs"}})");
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    fill(*screen, "4111111111111111", "0427", "123", "123");
    tapAdd(*screen);

    waitUntil([&] { return callbacks.addedCards.count() > 0; });
    ASSERT_EQ(callbacks.addedCards.count(), 1u);
    const auto& card = callbacks.addedCards.values[0];
    EXPECT_EQ(card.token, "T9");
    EXPECT_EQ(card.lastFourDigits, "1111");
    EXPECT_EQ(card.creationDate, 5);
    EXPECT_EQ(card.brand, "");
    EXPECT_EQ(callbacks.errors.count(), 0u);
    EXPECT_EQ(server.requestCount("GET", "/issuer/acs"), 1u);
    std::weak_ptr<AddCardViewController> weak = screen;
    screen.reset();
    expectClosedAndFreed(weak);
    EXPECT_EQ(callbacks.addedCards.count(), 1u);
}

TEST_F(AddCard, AFailedThreeDSecureCheckReachesTheTokenizerHostAndKeepsTheForm) {
    server.route("GET", "/issuer/acs",
                 FakeReply{302, {{"Location", kReturnURL + "?statusCode=51&statusDescription=Declined"}}, ""});
    routeSaveReply(R"({"nextAction":{"redirectUrl":")" + server.baseURL() + R"(issuer/acs"}})");
    HostCallbacks callbacks;
    Calls<std::shared_ptr<RazuzError>> frameworkErrors;
    auto subscription = FrameworkHelper::shared().error.subscribe(frameworkErrors.block());
    auto screen = launchTokenizer(callbacks);
    fill(*screen, "4111111111111111", "0427", "123", "123");
    tapAdd(*screen);

    waitUntil([&] { return callbacks.errors.count() > 0; });
    ui.advance(0.3);
    ui.drain();
    ASSERT_EQ(callbacks.errors.count(), 1u);
    EXPECT_EQ(callbacks.errors.values[0]->errorCode, 51);
    EXPECT_EQ(callbacks.errors.values[0]->message, "Declined");
    EXPECT_EQ(ui.lastToast(), "Declined");
    EXPECT_EQ(frameworkErrors.count(), 1u);
    subscription.dispose();
    EXPECT_EQ(callbacks.addedCards.count(), 0u);
    EXPECT_EQ(host->presentedViewController(), screen);

    // The overlay is gone; the customer closes the form.
    for (const auto& view : screen->view()->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<ThreeDSecureView>(view));
    EXPECT_TRUE(ui.tap(screen->form()->buttonDismiss.lock()));
    EXPECT_EQ(callbacks.dismissals.count, 1);
    std::weak_ptr<AddCardViewController> weak = screen;
    screen.reset();
    expectClosedAndFreed(weak);
    EXPECT_EQ(callbacks.errors.count(), 1u);
}

TEST_F(AddCard, ASaveTheServerRefusesIsShownAndReportedAndTheFormStays) {
    server.route("POST", kCardTokenPath, FakeReply::json(400, R"({"statusDescription":"Card refused"})"));
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    fill(*screen, "4111111111111111", "0427", "123", "123");
    tapAdd(*screen);
    waitUntil([&] { return callbacks.errors.count() > 0; });
    ASSERT_EQ(callbacks.errors.count(), 1u);
    EXPECT_EQ(callbacks.errors.values[0]->message, "Card refused");
    EXPECT_EQ(ui.lastToast(), "Card refused");
    EXPECT_FALSE(ui.progressVisible());
    EXPECT_EQ(host->presentedViewController(), screen);

    // A second try goes out again.
    routeSaveReply(R"({"card":{"token":"T2"}})");
    tapAdd(*screen);
    waitUntil([&] { return callbacks.addedCards.count() > 0; });
    EXPECT_EQ(requestsTo("POST"), 2u);
    EXPECT_EQ(callbacks.addedCards.values[0].token, "T2");
}

TEST_F(AddCard, ARedirectWithoutAnAddressOpensAnEmptyOverlayThatTheCustomerCloses) {
    routeSaveReply(R"({"nextAction":{"type":"REDIRECT"}})");
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    fill(*screen, "4111111111111111", "0427", "123", "123");
    tapAdd(*screen);
    std::shared_ptr<Authentication3DSView> overlay;
    waitUntil([&] {
        for (const auto& view : screen->view()->subviews())
            if (auto found = std::dynamic_pointer_cast<Authentication3DSView>(view)) overlay = found;
        return overlay != nullptr;
    });
    ui.advance(0.3);
    ui.drain();
    EXPECT_EQ(overlay->frame().origin.y, 0);  // slid up over the form
    EXPECT_TRUE(overlay->webView->loadedRequests().empty());
    std::weak_ptr<Authentication3DSView> weakOverlay = overlay;
    auto dismiss = overlay->dismissButton.lock();
    overlay.reset();
    EXPECT_TRUE(ui.tap(dismiss));
    dismiss.reset();
    ui.advance(0.3);
    ui.drain();
    EXPECT_TRUE(weakOverlay.expired());
    EXPECT_EQ(callbacks.errors.count() + callbacks.addedCards.count() + callbacks.dismissals.count, 0u);
    EXPECT_EQ(host->presentedViewController(), screen);
}

TEST_F(AddCard, AReplyWithNeitherCardNorRedirectIsReportedAsUnreadable) {
    routeSaveReply(R"({"statusCode":200})");
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    fill(*screen, "4111111111111111", "0427", "123", "123");
    tapAdd(*screen);
    waitUntil([&] { return callbacks.errors.count() > 0; });
    EXPECT_EQ(callbacks.errors.values[0]->errorCode, 102);
    EXPECT_EQ(callbacks.addedCards.count(), 0u);
    EXPECT_EQ(host->presentedViewController(), screen);
}

TEST_F(AddCard, ASecondAddWhileTheFirstIsOnItsWaySendsNothingMore) {
    auto reply = FakeReply::json(200, R"({"card":{"token":"T3"}})");
    reply.delaySeconds = 0.5;
    server.route("POST", kCardTokenPath, reply);
    HostCallbacks callbacks;
    auto screen = launchTokenizer(callbacks);
    fill(*screen, "4111111111111111", "0427", "123", "123");
    tapAdd(*screen);
    EXPECT_TRUE(ui.progressVisible());
    tapAdd(*screen);
    waitUntil([&] { return callbacks.addedCards.count() > 0; });
    EXPECT_EQ(requestsTo("POST"), 1u);
    EXPECT_EQ(callbacks.addedCards.count(), 1u);
}
