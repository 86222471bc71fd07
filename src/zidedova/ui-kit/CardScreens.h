#pragma once
// What the checkout uses of the card feature's views without including them:
// the 3-D Secure overlay, the saved-card chooser panel and the add-card
// screen's card flow. Each is made from the layout registry by name.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/ControllerType.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/platform/ui/View.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"

namespace zidedova::ui {
class Responder;
}

namespace zidedova {

// The 3-D Secure overlay (layout "Authentication3DSView"). The owner gives it
// a frame, adds it over its screen, then calls one `load` once. Exactly one
// outcome is reported: a result, an error, or the customer's cancellation.
class ThreeDSecureView : public ui::View {
public:
    using ErrorBlock = std::function<void(std::shared_ptr<RazuzError>)>;
    using SuccessBlock = std::function<void(std::shared_ptr<PaymentChargeResponse>)>;
    using CardAddedBlock = std::function<void(std::shared_ptr<CardDetails>)>;

    using ui::View::View;

    virtual void load(const std::string& url, ErrorBlock errorBlock, SuccessBlock successBlock,
                      std::function<void()> userDidCancel) = 0;
    virtual void load(const std::string& url, ErrorBlock errorBlock, SuccessBlock successBlock,
                      std::function<void()> userDidCancel, CardAddedBlock cardAdded) = 0;
    // Fades out, then leaves its superview.
    virtual void hideView() = 0;
};

// The overlay from its layout with `owner` as the layout's owner; null when
// the layout yields none.
std::shared_ptr<ThreeDSecureView> loadThreeDSecureView(const std::shared_ptr<ui::Responder>& owner = nullptr);

// The saved-card chooser (layout "ChooseCardView"). It loads the customer's
// cards itself and hands a picked card back; it closes only through its own
// dismiss control.
class CardChooserView : public ui::View {
public:
    using ui::View::View;

    // The list the rows are built from.
    virtual const std::vector<SavedCard>& savedCards() const = 0;
    // Shows `cards` (the checkout hands it the list with a newly added card appended).
    virtual void showCards(const std::vector<SavedCard>& cards) = 0;
    // Asks the platform for the customer's cards again (after an added card
    // whose outcome is not known, so a card the platform holds is shown).
    virtual void reloadSavedCards() = 0;

    // Frames the panel, starts loading the cards and keeps the callbacks.
    virtual void setUp(ui::Rect frame, std::function<void(SavedCard)> successCardBlock,
                       std::function<void(std::shared_ptr<RazuzError>)> errorCardBlock,
                       std::function<void()> selectAddNewCard, std::function<void()> selectDismissView) = 0;
};

// Makes the chooser from its layout, sets it up and hands it to `completion`
// (null, and no list call, when the layout yields no chooser). Adding it to a
// view is the caller's business.
void instantiateCardChooser(ui::Rect frame, std::function<void(SavedCard)> successCardBlock,
                            std::function<void(std::shared_ptr<RazuzError>)> errorCardBlock,
                            std::function<void()> selectAddNewCard, std::function<void()> selectDismissView,
                            std::function<void(std::shared_ptr<CardChooserView>)> completion);

// The add-card screen's card flow, beside its launch interface (AddCardScreen):
// the payment screen's opener sets the flow before setup.
class AddCardFlow {
public:
    virtual ~AddCardFlow() = default;
    virtual void setControllerType(std::optional<ViewControllerType> controllerType) = 0;
};

}  // namespace zidedova
