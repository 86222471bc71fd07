#pragma once
// One table section: its rows and how its header looks.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Image;
}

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

}  // namespace zidedova
