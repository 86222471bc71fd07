// The typed-card row of the payment screen under random edits of a person:
// the number stays digits in groups of four (at most sixteen) with single
// spaces between them, the expiry holds digits and at most one "/" in at most
// five characters, the CVV holds digits only, and caret and selection stay
// inside the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FieldEdits.h"
#include "zidedova/checkout/payment-details/CreditCardTableCellViewModel.h"
#include "zidedova/checkout/payment-details/CreditCardTableViewCell.h"

namespace {

using namespace zidedova;

bool isGroupedNumber(const std::string& text) {
    size_t digits = 0;
    size_t inGroup = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            if (++inGroup > 4) return false;
        } else if (c == ' ') {
            if (inGroup != 4 || i + 1 == text.size()) return false;
            inGroup = 0;
        } else {
            return false;
        }
    }
    return digits <= 16;
}

bool isExpiryText(const std::string& text) {
    if (ui::characters(text).size() > 5) return false;
    size_t slashes = 0;
    for (char c : text) {
        if (c == '/')
            ++slashes;
        else if (c < '0' || c > '9')
            return false;
    }
    return slashes <= 1;
}

bool isDigits(const std::string& text) { return text.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    // The row as its layout makes it: three fields, then awakeFromNib.
    auto cell = ui::make<CreditCardTableViewCell>(ui::Rect(0, 0, 390, 110));
    auto number = ui::make<ui::TextField>(ui::Rect(16, 8, 358, 44));
    auto expiry = ui::make<ui::TextField>(ui::Rect(16, 58, 170, 44));
    auto cvv = ui::make<ui::TextField>(ui::Rect(204, 58, 170, 44));
    for (const auto& field : {number, expiry, cvv}) cell->contentView()->addSubview(field);
    cell->cardNumberTextField = number;
    cell->expiryTextField = expiry;
    cell->cvvTextField = cvv;
    cell->awakeFromNib();
    // Sometimes the row carries a card over from an earlier build of the table.
    auto model =
        in.byte() % 2
            ? std::make_shared<CreditCardTableCellViewModel>("4111 1111 1111 1111", "12", "30", "123")
            : std::make_shared<CreditCardTableCellViewModel>(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    cell->setup(model);

    while (!in.empty()) {
        uint8_t which = in.byte() % 3;
        auto& field = which == 0 ? *number : which == 1 ? *expiry : *cvv;
        fuzz::step(in, field, [](bool) {});
        if (!isGroupedNumber(number->textOrEmpty())) fuzz::fail("card number not in groups of four", *number);
        if (!isExpiryText(expiry->textOrEmpty())) fuzz::fail("expiry not laid out as a date", *expiry);
        if (!isDigits(cvv->textOrEmpty())) fuzz::fail("CVV holds more than digits", *cvv);
    }
    for (const auto& field : {number, expiry, cvv}) field->forceResignFirstResponder();
    return 0;
}
