#pragma once
// The beneficiary-wallet row: amount, sender's name and the purpose of the
// transfer. Each entry reaches the checkout when its field is left; the
// purpose field opens the screen's picker instead of a keyboard.

#include <functional>
#include <memory>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova {

class AVLFieldsCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "AVLFieldsCell"; }

    // The amount in whole cents, and why the typed text is no transfer (empty
    // when it is one: the amount is then above 0).
    std::function<void(double amount, const std::string& refusal)> saveAmount;
    std::function<void(const std::string&)> saveSenderName;
    std::function<void(const std::string&)> saveTransactionPurpose;
    std::function<void()> transactionPurposeTapped;
    std::string transactionPurposeText;  // the purpose chosen before, when there is one
};

class AVLFieldsCell : public ui::TableViewCell, public CellConfigurable, public ui::TextFieldDelegate {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "AVLFieldsCell"; }

    // The fields are told apart by their tags.
    static constexpr int64_t amountTag = 1;
    static constexpr int64_t senderNameTag = 2;
    static constexpr int64_t transactionPurposeTag = 3;
    // The largest transfer, 999,999,999.99: every sum up to it goes over the
    // wire and into the signature as the two-decimal amount the person read.
    static constexpr int64_t maximumAmountCents = 99'999'999'999;

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override { setupWith(viewModel); }
    void setupWith(const std::shared_ptr<RowViewModel>& viewModel);
    void done(ui::TextField& sender);
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    std::shared_ptr<AVLFieldsCellViewModel> viewModel;
    std::weak_ptr<ui::TextField> amountTextField;
    std::weak_ptr<ui::TextField> transactionPurposeField;
    std::weak_ptr<ui::TextField> nameTextField;
};

}  // namespace zidedova
