#pragma once
// Checks the shape of a typed card: lengths only (16 characters of number
// once whitespace is removed, 2 of month, 2 of year, 3 of CVV). The first
// failure goes to `error` as the strings-table key of what is refused; a card
// that passes is emitted unchanged on `success`.

#include <memory>
#include <string>

#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/records/requests/CardDetailsModel.h"
#include "zidedova/ui-kit/BaseViewModel.h"
#include "zidedova/ui-kit/Observable.h"

namespace zidedova {

class AddCardViewModel : public BaseViewModel {
public:
    Observable<std::string> error{std::string()};
    rx::PublishSubject<std::shared_ptr<CardDetailsModel>> success;

    // For the partner card, whose form has no CVV fields.
    virtual void validateWithoutCVV(const std::shared_ptr<CardDetailsModel>& cardDetails);
    virtual void validate(const std::shared_ptr<CardDetailsModel>& cardDetails);

private:
    void check(const std::shared_ptr<CardDetailsModel>& cardDetails, bool checksCVV);
};

}  // namespace zidedova
