/*
 * Builds the shared screen frame for a list screen with one action button: a 100-high header
 * holding the title and back button, a table under it, and a wide button near the bottom. It
 * creates every view, hooks the back and bottom buttons to the screen's member functions, and
 * makes the screen the table's data source and delegate. It then stores the pieces in the screen's
 * own fields and also returns them.
 */
#pragma once
// The layout the address book and the nearby list share.

#include <memory>

#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

// The layout the address book and the nearby list share: a header with its
// title and back button, the table, and one wide button under it.
struct ListWithButtonLayout {
    std::shared_ptr<ui::View> root, background, header;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Button> back, button;
    std::shared_ptr<ui::TableView> table;
};

// Screen must expose backgroundView, headerView, labelHeader, backButton and tableView. It must
// also be convertible to both table protocols, or the static casts below do not compile.
template <class Screen>
ListWithButtonLayout listWithButtonLayout(const std::shared_ptr<Screen>& screen, const char* titleKey,
                                          void (Screen::*backAction)(), const char* buttonKey,
                                          void (Screen::*buttonAction)()) {
    auto bounds = layout::screenBounds();
    const double width = bounds.width();
    ListWithButtonLayout parts;
    parts.root = ui::make<ui::View>(bounds);
    parts.background = ui::make<ui::View>(bounds);
    parts.header = ui::make<ui::View>(ui::Rect(0, 0, width, 100));
    parts.title = ui::make<ui::Label>(ui::Rect(60, 50, width - 120, 30));
    parts.title->setText(Localized::string(titleKey));
    parts.back = layout::actionButton(screen, ui::Rect(10, 45, 40, 40), backAction);
    layout::backButton(parts.back);
    layout::addSubviews(*parts.header, {parts.title, parts.back});
    // The table starts under the 100-high header and leaves 90 at the bottom. On an 844-high
    // screen it is 654 high and the button sits at y 764.
    parts.table = ui::make<ui::TableView>(ui::Rect(0, 100, width, bounds.height() - 190));
    parts.table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
    parts.table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
    // The button keeps a 20 margin on both sides and is 50 high. That leaves 30 below it.
    parts.button = layout::actionButton(screen, ui::Rect(20, bounds.height() - 80, width - 40, 50), buttonAction);
    parts.button->setTitle(Localized::string(buttonKey), ui::ControlState::normal);
    layout::addSubviews(*parts.root, {parts.background, parts.header, parts.table, parts.button});
    // These assignments go into the screen's outlet fields. They must run before the screen styles
    // or fills those views.
    screen->backgroundView = parts.background;
    screen->headerView = parts.header;
    screen->labelHeader = parts.title;
    screen->backButton = parts.back;
    screen->tableView = parts.table;
    return parts;
}

}  // namespace zidedova
