#include "zidedova/cards/addcard/AddCardViewController.h"

#include "zidedova/cards/addcard/AddCardView.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/Switch.h"
#include "zidedova/platform/ui/TextInput.h"
#include "zidedova/ui-kit/LaunchOutcome.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/RequestFailure.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

AddCardController& AddCardViewController::controller() {
    if (!controller_)
        controller_ = std::make_unique<AddCardController>(std::make_shared<CardDetailsViewModel>(), nullptr);
    return *controller_;
}

void AddCardViewController::setControllerType(std::optional<ViewControllerType> controllerType) {
    controller().viewModel->controllerType = controllerType;
}

void AddCardViewController::setupAddCardView(std::string nibName, std::function<void()> successBlock,
                                             std::function<void(std::shared_ptr<RazuzError>)> errorBlock,
                                             std::function<void(SavedCard)> addedNewCard,
                                             std::function<void()> dismissBlock) {
    this->successBlock = std::move(successBlock);
    this->errorBlock = std::move(errorBlock);
    this->addedNewCard = std::move(addedNewCard);
    this->dismissBlock = std::move(dismissBlock);

    auto formView = AddCardView::create(nibName);
    formView->setFrame(view()->bounds());
    view()->addSubview(formView);
    form_ = formView;

    std::weak_ptr<AddCardViewController> weakSelf = std::static_pointer_cast<AddCardViewController>(shared_from_this());
    std::weak_ptr<AddCardView> weakForm = formView;
    formView->saveCardAction = [weakSelf, weakForm](std::optional<std::string> refusalKey,
                                                    std::shared_ptr<CardDetailsModel> card) {
        auto self = weakSelf.lock();
        auto form = weakForm.lock();
        if (self) self->saveCard(std::move(refusalKey), std::move(card), form.get());
    };
    formView->dismissAddCardViewView = [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->closeThen(self->dismissBlock);
    };
    if (this->successBlock) this->successBlock();
}

void AddCardViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    bindViewModel();
    std::weak_ptr<AddCardViewController> weakSelf = std::static_pointer_cast<AddCardViewController>(shared_from_this());
    view()->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer&) {
        if (auto self = weakSelf.lock()) self->dismissKeyboard();
    }));
}

void AddCardViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // What was typed of the card must not outlive the screen.
    if (auto formView = form_.lock()) formView->clearSecretFields();
}

void AddCardViewController::dismissKeyboard() { view()->endEditing(true); }

void AddCardViewController::bindViewModel() {
    std::weak_ptr<AddCardViewController> weakSelf = std::static_pointer_cast<AddCardViewController>(shared_from_this());
    auto& viewModel = *controller().viewModel;
    disposeBag.insert(viewModel.error.observeOn(rx::MainScheduler::instance())
                          .subscribe([weakSelf](const std::shared_ptr<RazuzError>& error) {
                              if (auto self = weakSelf.lock()) self->handleError(error);
                          }));
    disposeBag.insert(viewModel.saveFailed.observeOn(rx::MainScheduler::instance())
                          .subscribe([weakSelf](const std::shared_ptr<RazuzError>& error) {
                              if (auto self = weakSelf.lock()) self->handleSaveFailure(error);
                          }));
    bindLoading(viewModel);
    controller().goBack = [weakSelf] {
        if (auto self = weakSelf.lock()) self->dismissOrPop();
    };
    disposeBag.insert(viewModel.savedCard.observeOn(rx::MainScheduler::instance())
                          .subscribe([weakSelf](const std::shared_ptr<CardDetails>& reply) {
                              if (auto self = weakSelf.lock()) self->handleSavedCard(reply);
                          }));
}

void AddCardViewController::saveCard(std::optional<std::string> refusalKey, std::shared_ptr<CardDetailsModel> card,
                                     AddCardView* formView) {
    if (refusalKey) {
        // The person reads why and corrects the form, which stays up; the opener hears it too.
        handleError(componentFailure(ErrorCode::validationFailed, *refusalKey));
        return;
    }
    if (!card) return;
    auto& viewModel = *controller().viewModel;
    if (isCardTokenizer) {
        bool isDefault = false;
        if (formView) {
            if (auto toggle = formView->isDefaultSwitch.lock()) isDefault = toggle->isOn();
        }
        viewModel.saveCard(card, isDefault);
    } else if (viewModel.controllerType == ViewControllerType::addCard) {
        viewModel.saveCard(card, std::nullopt);
    } else if (auto local = makeSavedCard(card)) {
        closeThen(addedNewCard ? std::function<void()>([added = addedNewCard, local] { added(*local); }) : nullptr);
    }
}

void AddCardViewController::handleError(const std::shared_ptr<RazuzError>& error) {
    // Every failure is shown here, whoever opened the form: an opener only hears it.
    showToast(failureText(error));
    if (errorBlock) errorBlock(error);
}

void AddCardViewController::handleSaveFailure(const std::shared_ptr<RazuzError>& error) {
    if (!error) return;
    // The platform's own refusal says why; otherwise the person learns
    // whether the card was saved: a reply lost or unreadable may follow a
    // save, and the card must not be added twice. The opener hears the
    // failure as it came (a list it shows is asked for again when the
    // outcome is not known).
    if (refusedByPlatform(*error)) {
        showToast(failureText(error));
    } else {
        showToast(Localized::string(LaunchOutcome::outcomeUnknown(*error) ? "card_save_unknown" : "card_not_saved"));
    }
    if (errorBlock) errorBlock(error);
}

void AddCardViewController::handleSavedCard(const std::shared_ptr<CardDetails>& reply) {
    if (!reply) return;
    if (reply->nextAction) {
        show3DSAuthentication(reply);
        return;
    }
    if (!reply->cardDetails) {
        // Nothing to hand the opener: the save cannot be confirmed.
        handleError(ApiManager::unreadableReplyError());
        return;
    }
    closeThen(addedNewCard ? std::function<void()>([added = addedNewCard, card = *reply->cardDetails] { added(card); })
                           : nullptr);
}

void AddCardViewController::closeThen(const std::function<void()>& told) {
    // The opener hears once the screen has closed: from its callback it may
    // present, or launch anew (a card launch's guard is released by then).
    auto keep = shared_from_this();
    auto callback = told;
    dismissOrPop();
    if (callback) callback();
}

void AddCardViewController::reportAuthenticationFailure(const std::shared_ptr<RazuzError>& error) {
    // The person sees it and may try again; the opener hears it (a card
    // launch's host; inside a checkout, the checkout, which keeps it from the
    // host: no payment failed).
    handleError(error);
}

void AddCardViewController::show3DSAuthentication(const std::shared_ptr<CardDetails>& reply) {
    std::string address = reply->nextAction ? reply->nextAction->redirectUrl.value_or("") : "";
    auto overlay = loadThreeDSecureView(shared_from_this());
    if (!overlay) return;
    auto frame = view()->frame();
    auto size = frame.size;
    overlay->setFrame(ui::Rect(0, frame.origin.y + size.height, size.width, size.height));
    view()->addSubview(overlay);
    std::weak_ptr<ui::View> weakOverlay = overlay;
    ui::View::animate(0.3, [weakOverlay, size] {
        if (auto view = weakOverlay.lock()) view->setFrame(ui::Rect(0, 0, size.width, size.height));
    });
    std::weak_ptr<AddCardViewController> weakSelf = std::static_pointer_cast<AddCardViewController>(shared_from_this());
    overlay->load(
        address,
        [weakSelf](std::shared_ptr<RazuzError> error) {
            if (auto self = weakSelf.lock()) self->reportAuthenticationFailure(error);
        },
        [](std::shared_ptr<PaymentChargeResponse>) {}, [] {},
        [weakSelf](std::shared_ptr<CardDetails> card) {
            // The return address is the page's word: the platform is asked.
            if (auto self = weakSelf.lock()) self->controller().viewModel->confirmAuthenticatedCard(card);
        });
}

std::optional<SavedCard> AddCardViewController::makeSavedCard(const std::shared_ptr<CardDetailsModel>& card) {
    if (!card) return std::nullopt;
    SavedCard saved;
    saved.brand = "";
    saved.creationDate = 0;
    if (card->cardNumber) {
        const std::string& number = *card->cardNumber;
        auto characters = ui::characters(number);
        size_t skip = characters.size() > 4 ? characters.size() - 4 : 0;
        std::string lastFour;
        for (size_t i = skip; i < characters.size(); ++i) lastFour += characters[i];
        saved.lastFourDigits = lastFour;
    }
    saved.cardNumber = card->cardNumber;
    saved.cardExpiryMonth = card->cardExpiryMonth;
    saved.cardExpiryYear = card->cardExpiryYear;
    saved.cvv = card->cvv;
    return saved;
}

}  // namespace zidedova
