#pragma once
// The row in which the customer types a new card on the checkout: what was
// typed (written back when a field ends editing) and the regrouping of the
// number into blocks of four. It validates nothing; the checkout does.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TextInput.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class TextField;
}

namespace zidedova {

class CreditCardTableCellViewModel : public RowViewModel {
public:
    CreditCardTableCellViewModel(std::optional<std::string> cardNumber, std::optional<std::string> month,
                                 std::optional<std::string> year, std::optional<std::string> cvv);

    std::string cellIdentifier() const override { return "CreditCardTableViewCell"; }

    const int cardNumberLength = 4;          // digits per group of the number
    const std::string intervalString = " ";  // between groups
    const int expiryLength = 2;              // characters of the month
    const std::string expiryString = "/";    // between month and year

    std::optional<std::string> cardNumber;  // as shown, spaces included
    std::optional<std::string> month;
    std::optional<std::string> year;
    std::optional<std::string> cvv;

    // Month and year as the expiry field shows them: "MM/YY", or whichever is not empty.
    std::string expiryText() const;

    // Regroups the number field after a change it applied itself (its
    // delegate has refused one that makes more than 16 digits).
    void reformatAsCardNumber(ui::TextField& textField);

    // Forgets the typed CVV, here and in the cell that shows this row, once the
    // charge that used it has its reply. Number and expiry stay.
    void forgetCVV();
    // Set by the cell showing this row: empties its CVV field.
    std::function<void()> cvvForgotten;
};

}  // namespace zidedova
