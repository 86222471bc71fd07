/*
 * Row models for the address form. Each model carries what its cell shows, plus the callbacks the
 * owner sets, and the cell writes the user's edits back into it. `cellIdentifier` returns the
 * class name of the cell that displays the row; the cells cast a row to the matching model type
 * and ignore rows of any other type. Every optional field may be missing, and the cells fall back
 * to an empty title, no value, the default keyboard or "not required".
 */
#pragma once
// The address form's own row models: section heads, the default-address
// toggle, the address-type choice, the map row and the building / floor /
// apartment triple.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TextInput.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Image;
}

namespace zidedova {

// A section title row; `hasDivider` decides whether the cell shows the divider and the wider top
// spacing.
class AddAddressSectionHeadCellViewModel : public RowViewModel {
public:
    AddAddressSectionHeadCellViewModel(std::string labelTitle, bool hasDivider)
        : labelTitle(std::move(labelTitle)), hasDivider(hasDivider) {}
    std::string cellIdentifier() const override { return "AddAddressSectionHeadTableViewCell"; }

    std::string labelTitle;
    bool hasDivider = false;
};

class DefaultAddressCellViewModel : public RowViewModel {
public:
    DefaultAddressCellViewModel(std::optional<std::string> title, bool isDefaultAddress)
        : title(std::move(title)), isDefaultAddress(isDefaultAddress) {}
    std::string cellIdentifier() const override { return "DefaultAddressTableViewCell"; }

    // "selected_card" when on, else "unselected_card".
    std::shared_ptr<ui::Image> toggleImage() const;

    // Missing titles show as an empty label.
    std::optional<std::string> title;
    // Flipped in place by the cell's toggle, so the model always holds the current choice.
    bool isDefaultAddress = false;
    // Called with the new state after each toggle, once the model is already updated.
    std::function<void(bool)> didSelectDefaultAddress;
};

class RadioButtonCellViewModel : public RowViewModel {
public:
    RadioButtonCellViewModel(std::optional<std::string> addressType, std::optional<std::string> titleOptionA,
                             std::optional<std::string> titleOptionB, std::optional<std::string> titleOptionC)
        : addressType(std::move(addressType)),
          titleOptionA(std::move(titleOptionA)),
          titleOptionB(std::move(titleOptionB)),
          titleOptionC(std::move(titleOptionC)) {}
    std::string cellIdentifier() const override { return "RadioButtonTableViewCell"; }

    // "HOME" 0, "WORK" 1, "OTHER" 2 (compared upper-cased), else -1.
    int selectedIndex() const;

    // Set by the cell to "Home", "Work" or "Other" when one of its three buttons is chosen. It is
    // read back case-insensitively by `selectedIndex` to decide which button is on.
    std::optional<std::string> addressType;
    std::optional<std::string> titleOptionA;
    std::optional<std::string> titleOptionB;
    std::optional<std::string> titleOptionC;
    // Called with the same word that was just stored in `addressType`.
    std::function<void(const std::string&)> didSelectAddressType;
};

class MapCellViewModel : public RowViewModel {
public:
    MapCellViewModel(std::optional<std::string> title, std::optional<double> latitude, std::optional<double> longitude)
        : title(std::move(title)), latitude(latitude), longitude(longitude) {}
    std::string cellIdentifier() const override { return "MapTableViewCell"; }

    std::optional<std::string> title;
    // Latitude and longitude are optional, so a row may have no position yet.
    std::optional<double> latitude;
    std::optional<double> longitude;
    // Run by the cell's refine-location button; nothing happens while it is unset.
    std::function<void()> refineLocationAction;
};

class MultipleTextInputCellViewModel : public RowViewModel {
public:
    MultipleTextInputCellViewModel(
        std::optional<std::string> titleBuilding, std::optional<std::string> inputValueBuilding,
        std::optional<ui::KeyboardType> keyBoardTypeBuilding, std::optional<bool> isBuildingRequired,
        std::optional<std::string> titleFloor, std::optional<std::string> inputValueFloor,
        std::optional<ui::KeyboardType> keyBoardTypeFloor, std::optional<bool> isFloorRequired,
        std::optional<std::string> titleApartment, std::optional<std::string> inputValueApartment,
        std::optional<ui::KeyboardType> keyBoardTypeApartment, std::optional<bool> isApartmentRequired)
        : titleBuilding(std::move(titleBuilding)),
          inputValueBuilding(std::move(inputValueBuilding)),
          keyBoardTypeBuilding(keyBoardTypeBuilding),
          isBuildingRequired(isBuildingRequired),
          titleFloor(std::move(titleFloor)),
          inputValueFloor(std::move(inputValueFloor)),
          keyBoardTypeFloor(keyBoardTypeFloor),
          isFloorRequired(isFloorRequired),
          titleApartment(std::move(titleApartment)),
          inputValueApartment(std::move(inputValueApartment)),
          keyBoardTypeApartment(keyBoardTypeApartment),
          isApartmentRequired(isApartmentRequired) {}
    std::string cellIdentifier() const override { return "MultipleTextInputTableViewCell"; }

    std::optional<std::string> titleBuilding;
    // Building, floor and apartment values are replaced when their field ends editing, and an
    // emptied field stores no value.
    std::optional<std::string> inputValueBuilding;
    std::optional<ui::KeyboardType> keyBoardTypeBuilding;
    // Adds "*" to the part's title when true; a missing value counts as false.
    std::optional<bool> isBuildingRequired;
    std::optional<std::string> titleFloor;
    std::optional<std::string> inputValueFloor;
    std::optional<ui::KeyboardType> keyBoardTypeFloor;
    std::optional<bool> isFloorRequired;
    std::optional<std::string> titleApartment;
    std::optional<std::string> inputValueApartment;
    std::optional<ui::KeyboardType> keyBoardTypeApartment;
    std::optional<bool> isApartmentRequired;
};

}  // namespace zidedova
