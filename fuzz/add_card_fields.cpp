// The add-card form's four fields under random edits of a person: the number
// holds digits and spaces, the expiry digits and "/", the two CVV fields
// digits only, and caret and selection stay inside the text. A pasted run of
// digits is taken as typed, without regrouping, so the form keeps no length
// here: the form's validation refuses a wrong length.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FieldEdits.h"
#include "zidedova/cards/addcard/AddCardView.h"
#include "zidedova/platform/ui/Nib.h"

namespace {

using namespace zidedova;

bool onlyOf(const std::string& text, const char* allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}

// The form's layout, its fields only (the whole layout is the cards' own).
std::vector<std::shared_ptr<ui::View>> formLayout(const std::shared_ptr<ui::Responder>& owner) {
    auto form = std::dynamic_pointer_cast<AddCardView>(owner);
    auto content = ui::make<ui::View>(ui::Rect(0, 0, 390, 700));
    std::shared_ptr<ui::TextField> fields[4];
    for (int i = 0; i < 4; ++i) {
        fields[i] = ui::make<ui::TextField>(ui::Rect(20, 150 + 80.0 * i, 350, 50));
        content->addSubview(fields[i]);
        if (form) fields[i]->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(form));
    }
    if (form) {
        form->creditCardNumberTextField = fields[0];
        form->expirationDateTextField = fields[1];
        form->cvvTextField = fields[2];
        form->confirmPINTextField = fields[3];
    }
    return {content};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool layout = (ui::Nib::registerNib("AddCardView", formLayout), true);
    (void)layout;
    fuzz::Input in(data, size);
    auto form = AddCardView::create("");
    auto number = form->creditCardNumberTextField.lock();
    auto expiry = form->expirationDateTextField.lock();
    auto cvv = form->cvvTextField.lock();
    auto confirmation = form->confirmPINTextField.lock();
    if (!number || !expiry || !cvv || !confirmation) std::abort();

    while (!in.empty()) {
        uint8_t which = in.byte() % 4;
        auto& field = which == 0 ? *number : which == 1 ? *expiry : which == 2 ? *cvv : *confirmation;
        fuzz::step(in, field, [](bool) {});
        if (!onlyOf(number->textOrEmpty(), "0123456789 ")) fuzz::fail("card number holds more than digits", *number);
        if (!onlyOf(expiry->textOrEmpty(), "0123456789/")) fuzz::fail("expiry holds more than digits", *expiry);
        if (!onlyOf(cvv->textOrEmpty(), "0123456789")) fuzz::fail("CVV holds more than digits", *cvv);
        if (!onlyOf(confirmation->textOrEmpty(), "0123456789"))
            fuzz::fail("CVV confirmation holds more than digits", *confirmation);
    }
    for (const auto& field : {number, expiry, cvv, confirmation}) field->forceResignFirstResponder();
    return 0;
}
