#pragma once
// The cart screen's state: the cart's lines as shown and edited, loaded once
// from the cart source of the launch's mode.

#include <memory>
#include <vector>

#include "zidedova/checkout/cart/CartDetailsAPI.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/SectionViewModel.h"

namespace zidedova {

class CartDetailsViewModel : public std::enable_shared_from_this<CartDetailsViewModel> {
public:
    virtual ~CartDetailsViewModel() = default;

    Observable<bool> isLoading{false};
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    rx::DisposeBag disposable;
    Observable<std::vector<std::shared_ptr<SectionViewModel>>> sectionViewModels;
    Observable<std::vector<CartItems>> cartItems;

    // Asks the source for the cart: its lines replace `cartItems`, its error
    // goes to `error`; the loading flag is down before either.
    virtual void loadCartDetails();

private:
    std::shared_ptr<CartDetailsAPI> source_;  // kept until it answers
};

}  // namespace zidedova
