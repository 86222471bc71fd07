/*
 * Describes one text-only table row and the cell that shows it. The view model's cellIdentifier()
 * gives the same name as the cell's static cellIdentifier(), which pairs a model with this cell
 * type. setup() receives the row's model as a RowViewModel. The cell holds its subviews only
 * weakly, because its own view hierarchy owns them, and holds its model strongly.
 */
#pragma once
// A line of text.

#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/AttributedString.h"
#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/platform/ui/TextInput.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Label;
}

namespace zidedova {

class TextOnlyCellViewModel : public RowViewModel {
public:
    TextOnlyCellViewModel(std::optional<std::string> title, ui::Color titleColor,
                          std::optional<ui::AttributedString> attributedTitle, ui::TextAlignment textAlignment)
        : title(std::move(title)),
          titleColor(titleColor),
          attributedTitle(std::move(attributedTitle)),
          textAlignment(textAlignment) {}

    // Must stay equal to TextOnlyTableViewCell::cellIdentifier() and to the nib name
    // "TextOnlyTableViewCell", or this model no longer finds its cell.
    std::string cellIdentifier() const override { return "TextOnlyTableViewCell"; }

    std::optional<std::string> title;
    ui::Color titleColor;
    std::optional<ui::AttributedString> attributedTitle;  // shown instead of `title` when present
    ui::TextAlignment textAlignment;
};

class TextOnlyTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "TextOnlyTableViewCell"; }

    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    // Filled when the cell is built from the "TextOnlyTableViewCell" nib; both are empty for a
    // cell constructed any other way.
    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> titleLabel;
    std::shared_ptr<TextOnlyCellViewModel> viewModel;
};

}  // namespace zidedova
