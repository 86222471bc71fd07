/*
 * Both overloads end in the same report: one console line, then an assertion that stops debug
 * builds; with assertions off the call simply returns.
 */
#include "zidedova/ui-kit/RowViewModel.h"

#include <cassert>
#include <string>

#include "zidedova/platform/foundation/Console.h"

namespace zidedova {

void reportUnexpectedViewModelType(std::string_view description) {
    console::print("Unexpected view model type: " + std::string(description));
    assert(false && "Unexpected view model type");
}

void reportUnexpectedViewModelType(const RowViewModel* row) {
    reportUnexpectedViewModelType(row ? row->cellIdentifier() : std::string("none"));
}

}  // namespace zidedova
