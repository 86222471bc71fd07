#include "zidedova/ui-kit/SectionViewModel.h"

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

SectionViewModel::SectionViewModel(std::vector<std::shared_ptr<RowViewModel>> rowViewModels, bool isEnable,
                                   float sectionHeight, std::optional<SectionModel> sectionModel,
                                   std::optional<SectionType> sectionType, std::shared_ptr<ThemeStyle> themeStyle,
                                   bool dimmed)
    : SectionViewModel(std::move(rowViewModels), isEnable, sectionHeight, std::move(sectionModel), sectionType,
                       std::move(themeStyle)) {
    this->dimmed = dimmed;
}

}  // namespace zidedova
