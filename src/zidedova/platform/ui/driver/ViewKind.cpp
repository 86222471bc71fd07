/*
 * Sorts a view into the kinds that screen walks ask about, as bits, so that a single lookup per
 * dynamic type takes the place of a run of dynamic_casts on every view.
 */
#include "zidedova/platform/ui/driver/ViewKind.h"

#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/CollectionView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/PickerView.h"
#include "zidedova/platform/ui/SegmentedControl.h"
#include "zidedova/platform/ui/Switch.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"

namespace zidedova::ui {

// The casts run only the first time a dynamic type is seen on a thread, while the table has room.
// The bits are OR'ed, so a type that is several of these kinds gets all of them. A switch, a
// segmented control and a picker all share kindNamedByLabel.
unsigned kindsOf(const View& view) {
    return perType<unsigned>(view, [&view] {
        return (dynamic_cast<const Label*>(&view) ? kindLabel : 0u) |
               (dynamic_cast<const Button*>(&view) ? kindButton : 0u) |
               (dynamic_cast<const TextField*>(&view) ? kindTextField : 0u) |
               (dynamic_cast<const Switch*>(&view) || dynamic_cast<const SegmentedControl*>(&view) ||
                        dynamic_cast<const PickerView*>(&view)
                    ? kindNamedByLabel
                    : 0u) |
               (dynamic_cast<const TableView*>(&view) ? kindTableView : 0u) |
               (dynamic_cast<const CollectionView*>(&view) ? kindCollectionView : 0u);
    });
}

}  // namespace zidedova::ui
