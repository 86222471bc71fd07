#pragma once
// Plays a fuzzer's bytes as what a person does to a text field (types or
// pastes, deletes, moves the caret or selects, clears, starts and ends
// editing) and checks after every step that the field's text is still one the
// field may show and that the caret and selection lie inside it.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "zidedova/platform/ui/TextField.h"

namespace zidedova::fuzz {

// Stops the run with the field's state, so that the finding explains itself.
[[noreturn]] inline void fail(const char* what, const ui::TextField& field) {
    auto selection = field.selectedTextRange();
    std::fprintf(stderr, "field rule broken: %s; text \"%s\" (%s), selection %lld..%lld\n", what,
                 field.textOrEmpty().c_str(), field.text() ? "set" : "none",
                 selection ? static_cast<long long>(selection->start) : -1LL,
                 selection ? static_cast<long long>(selection->end) : -1LL);
    std::abort();
}

inline void checkSelection(const ui::TextField& field) {
    auto selection = field.selectedTextRange();
    if (!selection) return;
    int64_t end = ui::utf16Length(field.textOrEmpty());
    if (selection->start < 0 || selection->start > selection->end || selection->end > end)
        fail("selection outside the text", field);
}

// What a person can type or paste: digits, the separators the fields use,
// other characters a keyboard gives (letters, Arabic-Indic digits, an emoji)
// and pastes of several characters.
inline std::string piece(Input& in) {
    static const std::vector<std::string> pieces = {"0",
                                                    "1",
                                                    "2",
                                                    "3",
                                                    "4",
                                                    "5",
                                                    "6",
                                                    "7",
                                                    "8",
                                                    "9",
                                                    "/",
                                                    " ",
                                                    ".",
                                                    "-",
                                                    "a",
                                                    "\xd9\xa3",
                                                    "\xc3\xa9",
                                                    "\xf0\x9f\x98\x80",
                                                    "12",
                                                    "34",
                                                    "0.5",
                                                    "1234 5678",
                                                    "4111111111111111",
                                                    "41111111111111112",
                                                    "12/34",
                                                    "981800",
                                                    "..",
                                                    "",
                                                    "00000",
                                                    "1.2.3"};
    std::string text = pieces[in.byte() % pieces.size()];
    // Now and then a paste of several pieces.
    if (in.byte() % 5 == 0) text += pieces[in.byte() % pieces.size()];
    return text;
}

// One step on `field`; `afterEdit` runs after every change the field applied.
inline void step(Input& in, ui::TextField& field, const std::function<void(bool changed)>& afterEdit) {
    const int64_t length = ui::utf16Length(field.textOrEmpty());
    const uint8_t action = in.byte() % 8;
    // Nobody types into a field that is hidden or takes no touches.
    if (field.isHidden() || !field.isUserInteractionEnabled()) return;
    switch (action) {
    case 0:
    case 1:
    case 2:
        afterEdit(field.insertText(piece(in)));
        break;
    case 3:
        afterEdit(field.deleteBackward());
        break;
    case 4: {
        // A person places the caret or drags a selection inside the text.
        int64_t a = in.byte() % (length + 1);
        int64_t b = a + in.byte() % (length - a + 1);
        field.setSelectedTextRange(ui::TextRange{a, b});
        break;
    }
    case 5:
        afterEdit(field.clear());
        break;
    case 6:
        field.becomeFirstResponder();
        break;
    case 7:
        field.resignFirstResponder();
        break;
    }
    checkSelection(field);
}

}  // namespace zidedova::fuzz
