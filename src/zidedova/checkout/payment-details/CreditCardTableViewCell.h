#pragma once
// The checkout row in which a new card is typed: number (grouped by four),
// expiry ("MM/YY") and CVV. What is typed reaches the row model as it is typed.

#include <memory>

#include "zidedova/checkout/payment-details/CreditCardTableCellViewModel.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova {

class CreditCardTableViewCell : public ui::TableViewCell, public CellConfigurable, public ui::TextFieldDelegate {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "CreditCardTableViewCell"; }

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    void reformatAsCardNumber(ui::TextField& textField);
    bool shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    // Stores what the field shows into the row model.
    void keepTyped(ui::TextField& field);

    std::weak_ptr<ui::TextField> cardNumberTextField;
    std::weak_ptr<ui::TextField> expiryTextField;
    std::weak_ptr<ui::TextField> cvvTextField;
    std::shared_ptr<CreditCardTableCellViewModel> viewModel;

private:
    bool is(const std::weak_ptr<ui::TextField>& outlet, const ui::TextField& field) const {
        return outlet.lock().get() == &field;
    }
};

}  // namespace zidedova
