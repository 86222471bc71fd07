#pragma once
// A table that asks for its content's size, so it grows to its rows inside a
// stack or scroll view.

#include "zidedova/platform/ui/TableView.h"

namespace zidedova {

class IntrinsicTableView : public ui::TableView {
public:
    using ui::TableView::TableView;

    void setContentSize(ui::Size size) override;
    void reloadData() override;
    ui::Size intrinsicContentSize() const override;
};

}  // namespace zidedova
