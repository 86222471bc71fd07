#pragma once
// A table row is described by a row model that names the cell class showing
// it; that one name is also the cell's layout file and its reuse identifier.

#include <memory>
#include <string>
#include <string_view>

namespace zidedova {

class RowViewModel {
public:
    virtual ~RowViewModel() = default;
    // The bare class name of the cell that shows this row.
    virtual std::string cellIdentifier() const = 0;
};

// Adopted by every table cell of the component. A row of a type the cell does
// not know leaves the cell as it is.
class CellConfigurable {
public:
    virtual ~CellConfigurable() = default;
    virtual void setup(const std::shared_ptr<RowViewModel>& viewModel) = 0;
};

// For row models that react to a tap on their row.
class ViewModelPressible {
public:
    virtual ~ViewModelPressible() = default;
    virtual void cellPressed() = 0;
};

// A screen asked to show a row model it has no cell for. That is a programming
// error: debug builds stop on an assertion; release builds print one line and
// the caller shows nothing for the row.
void reportUnexpectedViewModelType(std::string_view description);
// The same, naming the row by the cell it asks for ("none" for no row).
void reportUnexpectedViewModelType(const RowViewModel* row);

}  // namespace zidedova
