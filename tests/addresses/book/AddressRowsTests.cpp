// The address rows other screens build on: the selectable address, the
// nearby-address card, the form's own cells and the add-address header, each
// made from its layout and used as a person would.

#include "tests/addresses/form/AddressFixture.h"
#include "zidedova/addresses/rows/AddressRows.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/SectionViewModel.h"

using namespace zidedova;

namespace {

// Instantiates the nib and casts its first top-level view. An empty nib or another type gives
// nullptr.
template <class Cell>
std::shared_ptr<Cell> made(const std::string& nib) {
    auto views = ui::Nib(nib).instantiate();
    return views.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(views.front());
}

// Builds an address with only an id and, if given, the area and city names in KeyDetails's third
// slot.
std::shared_ptr<AddressList> address(std::optional<int64_t> id, std::optional<std::string> area = std::nullopt,
                                     std::optional<std::string> city = std::nullopt) {
    auto a = std::make_shared<AddressList>();
    a->id = id;
    if (area) a->area = KeyDetails{std::nullopt, std::nullopt, area, std::nullopt};
    if (city) a->city = KeyDetails{std::nullopt, std::nullopt, city, std::nullopt};
    return a;
}

// The first button below `view` (the row's own tap target).
std::shared_ptr<ui::Button> firstButton(const std::shared_ptr<ui::View>& view) {
    // Depth-first search in which the view itself counts, so a button view returns itself.
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) return button;
    for (auto& child : view->subviews()) {
        if (auto found = firstButton(child)) return found;
    }
    return nullptr;
}

// An absent image or an unnamed image gives "" so the comparison never dereferences null.
std::string imageName(const std::shared_ptr<ui::Image>& image) { return image ? image->name().value_or("") : ""; }

class AddressRows : public test::AddressTest {};

TEST_F(AddressRows, ASelectableAddressShowsItsAreaAndCityAndItsMark) {
    struct Case {
        const char* name;
        std::shared_ptr<AddressList> shown;
        std::shared_ptr<AddressList> chosen;
        std::string text;
        bool selected;
    };
    // The text is the area, a space, then the city, with missing parts left empty ("Maadi " and "
    // "). A row counts as selected when the ids match, and both absent ids or both absent
    // addresses also match.
    std::vector<Case> cases{
        {"same id", address(3, "Maadi", "Cairo"), address(3), "Maadi Cairo", true},
        {"other id", address(3, "Maadi"), address(4), "Maadi ", false},
        {"no address, none chosen", nullptr, nullptr, " ", true},
        {"no address, one chosen", nullptr, address(4), " ", false},
        {"both without id", address(std::nullopt), address(std::nullopt), " ", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = std::make_shared<SelectAddressCellViewModel>();
        row->address = c.shown;
        row->selectedAddress = c.chosen;
        EXPECT_EQ(row->addressText(), c.text);
        EXPECT_EQ(row->isSelected(), c.selected);
        EXPECT_EQ(imageName(row->selectionImage()), c.selected ? "selected_card" : "unselected_card");
    }

    auto cell = made<SelectAddressTableViewCell>("SelectAddressTableViewCell");
    ASSERT_TRUE(cell);
    ui.showOnScreen(cell);
    auto row = std::make_shared<SelectAddressCellViewModel>();
    row->address = address(8, "Dokki", "Giza");
    // The title reads the stored address string, while the street label reads the area and city.
    row->address->address = "Giza $#!$ Dokki";
    row->index = 2;
    std::vector<int64_t> picked;
    row->didSelectAddress = [&](std::shared_ptr<AddressList> a, int64_t index) {
        EXPECT_EQ(a->id, 8);
        picked.push_back(index);
    };
    cell->setup(row);
    EXPECT_EQ(cell->titleLabel.lock()->text(), "Giza, Dokki");  // the separators shown as commas
    EXPECT_EQ(cell->streetLabel.lock()->text(), "Dokki Giza");
    // The tap hands on the address together with the row's index, 2.
    EXPECT_ACCEPTED(ui.tap(firstButton(cell)));
    EXPECT_EQ(picked, (std::vector<int64_t>{2}));
    // With the address cleared, the same button must not call back.
    row->address = nullptr;  // a row without an address ignores the button
    EXPECT_ACCEPTED(ui.tap(firstButton(cell)));
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(AddressRows, ANearbyAddressCardShowsTheAddressAndHandsItOn) {
    auto cell = made<NearbyAddressDetailTableViewCell>("NearbyAddressDetailTableViewCell");
    ASSERT_TRUE(cell);
    ui.showOnScreen(cell);
    auto row = std::make_shared<NearbyAddressCellViewModel>();
    row->address = address(5);
    row->address->receiverMobile = "0100";
    row->address->address = "Cairo $#!$ Maadi";
    row->index = 2;
    row->selectedAddress = address(5);
    std::vector<std::shared_ptr<AddressList>> picked;
    row->didSelectAddress = [&](std::shared_ptr<AddressList> a) { picked.push_back(a); };
    cell->setup(row);
    // The title comes from the row index. The name is empty because receiverName is unset. The
    // card shows as selected because the ids match.
    EXPECT_EQ(cell->addressTypeLabel.lock()->text(), "Address 2");
    EXPECT_EQ(cell->userNameLabel.lock()->text(), "");
    EXPECT_EQ(cell->userPhoneNumberLabel.lock()->text(), "0100");
    EXPECT_EQ(cell->addressLabel.lock()->text(), "Cairo, Maadi");
    EXPECT_EQ(imageName(cell->selectAddressButton.lock()->image(ui::ControlState::normal)), "selected_card");
    ASSERT_ACCEPTED(ui.tap(cell->selectAddressButton.lock()));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked.back(), row->address);

    // A default address replaces the indexed title.
    row->address->isDefault = true;
    cell->setup(row);
    EXPECT_EQ(cell->addressTypeLabel.lock()->text(), "Default address");
    auto before = cell->viewModel;
    // A view model of another row type is ignored and the old one is kept.
    cell->setup(std::make_shared<SelectAddressCellViewModel>());  // another kind of row changes nothing
    EXPECT_EQ(cell->viewModel, before);
}

TEST_F(AddressRows, TheFormsCellsKeepTheirRowsInStep) {
    auto triple = made<MultipleTextInputTableViewCell>("MultipleTextInputTableViewCell");
    ASSERT_TRUE(triple);
    ui.showOnScreen(triple);
    // A required title gets a trailing asterisk. That gives "Building*" and a plain "Floor", and
    // the apartment, which has no title, shows only "*".
    auto parts = std::make_shared<MultipleTextInputCellViewModel>("Building", "7", ui::KeyboardType::numberPad, true,
                                                                  "Floor", std::nullopt, std::nullopt, std::nullopt,
                                                                  std::nullopt, "2", std::nullopt, true);
    triple->setup(parts);
    EXPECT_EQ(triple->titleBuilding.lock()->text(), "Building*");
    EXPECT_EQ(triple->titleFloor.lock()->text(), "Floor");
    EXPECT_EQ(triple->titleApartment.lock()->text(), "*");
    EXPECT_EQ(triple->inputTextFieldBuilding.lock()->keyboardType(), ui::KeyboardType::numberPad);
    auto floor = triple->inputTextFieldFloor.lock();
    // Ending the edit writes the floor back to the model and leaves the building as it was.
    ASSERT_ACCEPTED(ui.type(floor, "4"));
    ui.endEditing(floor);
    EXPECT_EQ(parts->inputValueFloor, "4");
    EXPECT_EQ(parts->inputValueBuilding, "7");
    auto apartment = triple->inputTextFieldApartment.lock();
    // One backspace empties the apartment field.
    ui.deleteBackward(apartment, 1);
    ui.endEditing(apartment);
    EXPECT_FALSE(parts->inputValueApartment);  // an emptied field stores nothing, not ""

    auto head = made<AddAddressSectionHeadTableViewCell>("AddAddressSectionHeadTableViewCell");
    ASSERT_TRUE(head);
    ui.showOnScreen(head);
    // The first setup turns the top constraint on. The second replaces the text but does not turn
    // the constraint off.
    head->setup(std::make_shared<AddAddressSectionHeadCellViewModel>("Personal Details", true));
    head->setup(std::make_shared<AddAddressSectionHeadCellViewModel>("Address Details", false));
    EXPECT_EQ(head->labelHeader.lock()->text(), "Address Details");
    EXPECT_EQ(head->labelHeaderTopConstraint.lock()->constant(), 60.0);  // only ever turned on
    EXPECT_FALSE(head->divider.lock()->isHidden());

    auto toggle = made<DefaultAddressTableViewCell>("DefaultAddressTableViewCell");
    ASSERT_TRUE(toggle);
    ui.showOnScreen(toggle);
    // With no title, the label shows "".
    auto flag = std::make_shared<DefaultAddressCellViewModel>(std::nullopt, false);
    std::vector<bool> told;
    flag->didSelectDefaultAddress = [&](bool on) { told.push_back(on); };
    toggle->setup(flag);
    EXPECT_EQ(toggle->titleLabel.lock()->text(), "");
    // Each tap flips the flag and reports it: on with the selected image, then off again.
    ASSERT_ACCEPTED(ui.tap(firstButton(toggle)));
    EXPECT_EQ(imageName(toggle->toggleImageView.lock()->image()), "selected_card");
    ASSERT_ACCEPTED(ui.tap(firstButton(toggle)));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(flag->isDefaultAddress);

    auto radio = made<RadioButtonTableViewCell>("RadioButtonTableViewCell");
    ASSERT_TRUE(radio);
    ui.showOnScreen(radio);
    // The type is matched ignoring case to the index of home, work or other. An unknown or absent
    // type gives -1 and leaves every button off.
    for (auto [type, index] : std::vector<std::pair<std::optional<std::string>, int>>{
             {"hOmE", 0}, {"Work", 1}, {"OTHER", 2}, {"office", -1}, {std::nullopt, -1}}) {
        auto row = std::make_shared<RadioButtonCellViewModel>(type, "h", "w", "o");
        EXPECT_EQ(row->selectedIndex(), index);
        radio->setup(row);
        EXPECT_EQ(radio->buttonOptionA.lock()->isOn(), index == 0);
        EXPECT_EQ(radio->buttonOptionC.lock()->isOn(), index == 2);
    }

    auto map = made<MapTableViewCell>("MapTableViewCell");
    ASSERT_TRUE(map);
    ui.showOnScreen(map);
    map->setup(std::make_shared<MapCellViewModel>("map", 1.0, 2.0));
    // The refine button does nothing when no action is set.
    EXPECT_ACCEPTED(ui.tap(map->refineLocationButton.lock()));  // no action set: nothing happens
}

TEST_F(AddressRows, TheAddAddressHeaderShowsAnUnderlinedTitle) {
    // Loaded from its nib for an empty section.
    auto header = HeaderAddAddressView::loadFromNib(std::make_shared<SectionViewModel>(
        std::vector<std::shared_ptr<RowViewModel>>{}, true, 50.f, std::nullopt, std::nullopt, nullptr));
    ASSERT_TRUE(header);
    ui.showOnScreen(header);
    auto title = header->labelHeader.lock()->attributedText();
    ASSERT_TRUE(title);
    // The title is empty but already carries the single underline.
    EXPECT_EQ(title->string, "");
    EXPECT_EQ(title->attributes.underlineStyle, ui::UnderlineStyle::single);
    EXPECT_ACCEPTED(ui.tap(header->addAddressButton.lock()));  // no action set: nothing happens
    int taps = 0;
    // Once an action is set, one tap calls it exactly once.
    header->didSelectHeader = [&] { ++taps; };
    EXPECT_ACCEPTED(ui.tap(header->addAddressButton.lock()));
    EXPECT_EQ(taps, 1);
}

}  // namespace
