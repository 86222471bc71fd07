// The "%@" filler: the template may come from a localisation table, the
// arguments from the server or the customer.
#include <vector>

#include "fuzz/FuzzInput.h"
#include "zidedova/platform/foundation/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zidedova::fuzz::Input input(data, size);
    auto count = input.byte() % 5;
    std::string format = input.text();
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(input.text());
    auto filled = zidedova::foundation::formatTemplate(format, args);
    (void)filled;
    (void)zidedova::foundation::uppercased(format);
    return 0;
}
