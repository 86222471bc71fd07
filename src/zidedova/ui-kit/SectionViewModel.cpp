/*
 * Holds a section's rows and header settings, answers table-view questions over a list of sections
 * without failing on bad indexes, and turns a row into a dequeued, set-up and laid-out cell.
 */
#include "zidedova/ui-kit/SectionViewModel.h"

#include "zidedova/platform/ui/IndexPath.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/ui-kit/ThemeStyle.h"

namespace zidedova {

SectionViewModel::SectionViewModel(std::vector<std::shared_ptr<RowViewModel>> rowViewModels, bool isEnable,
                                   float sectionHeight, std::optional<SectionModel> sectionModel,
                                   std::optional<SectionType> sectionType, std::shared_ptr<ThemeStyle> themeStyle)
    : rowViewModels(std::move(rowViewModels)),
      isEnable(isEnable),
      sectionHeight(sectionHeight),
      sectionModel(std::move(sectionModel)),
      sectionType(sectionType),
      themeStyle(std::move(themeStyle)) {}

// Only this constructor sets dimmed; through the other one it stays empty, so a reader can tell
// "not given" from false.
SectionViewModel::SectionViewModel(std::vector<std::shared_ptr<RowViewModel>> rowViewModels, bool isEnable,
                                   float sectionHeight, std::optional<SectionModel> sectionModel,
                                   std::optional<SectionType> sectionType, std::shared_ptr<ThemeStyle> themeStyle,
                                   bool dimmed)
    : SectionViewModel(std::move(rowViewModels), isEnable, sectionHeight, std::move(sectionModel), sectionType,
                       std::move(themeStyle)) {
    this->dimmed = dimmed;
}

int rowCount(const SectionViewModels& sections, int section) {
    // A negative or too large section, or a null section entry, counts as zero rows; with two
    // sections, asking for section 2 gives 0.
    if (section < 0 || section >= static_cast<int>(sections.size())) return 0;
    const auto& model = sections[static_cast<size_t>(section)];
    return model ? static_cast<int>(model->rowViewModels.size()) : 0;
}

std::shared_ptr<RowViewModel> rowAt(const SectionViewModels& sections, const ui::IndexPath& indexPath) {
    // The row check goes through rowCount, which already rejects a bad or null section, so the
    // indexing below stays in range.
    if (indexPath.row < 0 || indexPath.row >= rowCount(sections, indexPath.section)) return nullptr;
    return sections[static_cast<size_t>(indexPath.section)]->rowViewModels[static_cast<size_t>(indexPath.row)];
}

std::shared_ptr<ui::TableViewCell> configuredCell(ui::TableView& table, const ui::IndexPath& indexPath,
                                                  const std::shared_ptr<RowViewModel>& row,
                                                  const std::string& identifier) {
    // An empty identifier skips dequeuing; a missing cell gives a new plain cell that is neither
    // set up nor laid out. A dequeued cell that does not adopt CellConfigurable is returned
    // unfilled.
    auto cell = identifier.empty() ? nullptr : table.dequeueReusableCell(identifier, indexPath);
    if (!cell) return ui::make<ui::TableViewCell>();
    if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(row);
    cell->layoutIfNeeded();
    return cell;
}

}  // namespace zidedova
