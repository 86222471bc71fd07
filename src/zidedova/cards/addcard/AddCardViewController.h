#pragma once
// The add-card screen: the card form over the whole screen, the save through
// the card service, and 3-D Secure when the server asks for it. The opener
// hears of the new card, an error or the customer's dismissal.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/cards/addcard/CardDetailsViewModel.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/ui-kit/BaseViewController.h"
#include "zidedova/ui-kit/CardScreens.h"
#include "zidedova/ui-kit/LaunchScreens.h"

namespace zidedova {

class AddCardView;

class AddCardViewController : public BaseViewController, public AddCardScreen, public AddCardFlow {
public:
    std::weak_ptr<ui::View> backgroundView;
    std::shared_ptr<CardDetailsModel> cardModel;
    rx::DisposeBag disposeBag;
    std::function<void()> successBlock;
    std::function<void(std::shared_ptr<RazuzError>)> errorBlock;
    std::function<void(SavedCard)> addedNewCard;
    std::function<void()> dismissBlock;

    void setupAddCardView(std::string nibName, std::function<void()> successBlock,
                          std::function<void(std::shared_ptr<RazuzError>)> errorBlock,
                          std::function<void(SavedCard)> addedNewCard, std::function<void()> dismissBlock) override;
    void setControllerType(std::optional<ViewControllerType> controllerType) override;

    AddCardController& controller();
    // The form laid over the screen, while the screen has one.
    std::shared_ptr<AddCardView> form() const { return form_.lock(); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void dismissKeyboard();

    virtual void bindViewModel();
    void saveCard(std::optional<std::string> refusalKey, std::shared_ptr<CardDetailsModel> card, AddCardView* form);
    void handleError(const std::shared_ptr<RazuzError>& error);
    void handleSaveFailure(const std::shared_ptr<RazuzError>& error);
    void handleSavedCard(const std::shared_ptr<CardDetails>& reply);
    void show3DSAuthentication(const std::shared_ptr<CardDetails>& reply);
    // A card typed on the payment screen, kept on the device: no token.
    virtual std::optional<SavedCard> makeSavedCard(const std::shared_ptr<CardDetailsModel>& card);

private:
    // Closes the screen, then tells the opener `told`.
    void closeThen(const std::function<void()>& told);
    void reportAuthenticationFailure(const std::shared_ptr<RazuzError>& error);
    std::unique_ptr<AddCardController> controller_;
    std::weak_ptr<AddCardView> form_;
};

}  // namespace zidedova
