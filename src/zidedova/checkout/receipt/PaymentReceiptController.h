#pragma once
// Turns the receipt's outcome, the launch merchant and the launch style into
// the receipt's sections.

#include <memory>
#include <string>
#include <vector>

#include "zidedova/checkout/receipt/PaymentReceiptViewModel.h"

namespace zidedova {

class RowViewModel;
class SectionViewModel;

class PaymentReceiptController {
public:
    explicit PaymentReceiptController(std::shared_ptr<PaymentReceiptViewModel> viewModel)
        : viewModel(std::move(viewModel)) {}

    bool r2pVerified = false;  // the last verification found the order paid
    const std::shared_ptr<PaymentReceiptViewModel> viewModel;

    // Writes the whole section list into the view model in one assignment.
    void buildSections();
    // The cell of a receipt row; empty, after reporting the fault, for a row
    // the receipt never builds.
    std::string cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;

private:
    std::vector<std::shared_ptr<RowViewModel>> failedTransactionRow() const;
    std::vector<std::shared_ptr<RowViewModel>> amountRows() const;
    std::vector<std::shared_ptr<RowViewModel>> orderNumberRow() const;
    std::vector<std::shared_ptr<RowViewModel>> receiptMessageRow() const;
    std::shared_ptr<SectionViewModel> qrCodeSection() const;
};

}  // namespace zidedova
