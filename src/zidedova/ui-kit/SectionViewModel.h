#pragma once
// One table section: its rows and how its header looks.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Image;
class TableView;
class TableViewCell;
struct IndexPath;
}  // namespace zidedova::ui

namespace zidedova {

class ThemeStyle;

struct SectionModel {
    std::optional<std::string> sectionTitle;
    std::optional<std::string> sectionSubTitle;
    std::optional<std::string> sectionButtonTitle;
    std::shared_ptr<ui::Image> sectionImage;
};

enum class SectionType { textOnly, textWithArrow, noText, addAddress };

class SectionViewModel {
public:
    SectionViewModel(std::vector<std::shared_ptr<RowViewModel>> rowViewModels, bool isEnable, float sectionHeight,
                     std::optional<SectionModel> sectionModel, std::optional<SectionType> sectionType,
                     std::shared_ptr<ThemeStyle> themeStyle);
    SectionViewModel(std::vector<std::shared_ptr<RowViewModel>> rowViewModels, bool isEnable, float sectionHeight,
                     std::optional<SectionModel> sectionModel, std::optional<SectionType> sectionType,
                     std::shared_ptr<ThemeStyle> themeStyle, bool dimmed);
    virtual ~SectionViewModel() = default;

    std::vector<std::shared_ptr<RowViewModel>> rowViewModels;
    bool isEnable;
    float sectionHeight;  // height of the section's header, in points
    std::optional<SectionModel> sectionModel;
    std::optional<SectionType> sectionType;
    std::shared_ptr<ThemeStyle> themeStyle;
    std::optional<bool> dimmed;
};

// What a table of sections answers its table view with. A section or row
// that is not there counts as empty or absent rather than failing.
using SectionViewModels = std::vector<std::shared_ptr<SectionViewModel>>;
int rowCount(const SectionViewModels& sections, int section);
std::shared_ptr<RowViewModel> rowAt(const SectionViewModels& sections, const ui::IndexPath& indexPath);

// The cell showing `row`: dequeued under `identifier`, set up with the row and
// laid out; a plain cell when the identifier is empty or names no cell.
std::shared_ptr<ui::TableViewCell> configuredCell(ui::TableView& table, const ui::IndexPath& indexPath,
                                                  const std::shared_ptr<RowViewModel>& row,
                                                  const std::string& identifier);

}  // namespace zidedova
