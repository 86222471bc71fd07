#pragma once
// State of the add-card screen: saving a validated card through the card
// service and reporting the reply or the failure.

#include <memory>
#include <optional>

#include "zidedova/core/ControllerType.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/records/requests/CardDetailsModel.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/ui-kit/Observable.h"

namespace zidedova {

class CardDetailsViewModel : public std::enable_shared_from_this<CardDetailsViewModel> {
public:
    Observable<bool> isLoading{false};
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    // A save request that failed: the person reads whether the card was
    // saved, which `error`'s words alone do not say.
    rx::PublishSubject<std::shared_ptr<RazuzError>> saveFailed;
    rx::PublishSubject<std::shared_ptr<CardDetails>> savedCard;
    rx::DisposeBag disposable;
    std::optional<ViewControllerType> controllerType = ViewControllerType::addCard;

    // Sends the card; while one save is on its way another is ignored, so a
    // card is never tokenised twice by one screen.
    virtual void saveCard(const std::shared_ptr<CardDetailsModel>& card, std::optional<bool> isDefault);
    // A card that the 3-D Secure return address says was saved: the page's
    // word only. It goes to `savedCard` (as the platform keeps it) once the
    // customer's saved cards on the platform hold it (the same token, or
    // without one the same last four digits and creation date); otherwise
    // `error` says it was not saved, or why the cards could not be read.
    void confirmAuthenticatedCard(const std::shared_ptr<CardDetails>& returned);
    virtual ~CardDetailsViewModel() = default;

private:
    bool saving_ = false;
};

class AddCardController {
public:
    AddCardController(std::shared_ptr<CardDetailsViewModel> viewModel, std::function<void()> goBack)
        : viewModel(std::move(viewModel)), goBack(std::move(goBack)) {}

    std::shared_ptr<CardDetailsViewModel> viewModel;
    std::function<void()> goBack;
};

}  // namespace zidedova
