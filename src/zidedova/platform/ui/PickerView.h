#pragma once
// A spinning wheel of rows per component, answered by a data source and a
// delegate (both held weakly).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView& picker) = 0;
    virtual int numberOfRowsInComponent(PickerView& picker, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView& picker, int row, int component) { return std::nullopt; }
    // A view for the row; null means the title is shown instead.
    virtual std::shared_ptr<View> viewForRow(PickerView& picker, int row, int component,
                                             const std::shared_ptr<View>& reusing) {
        return nullptr;
    }
    virtual double rowHeightForComponent(PickerView& picker, int component) { return 32; }
    virtual void didSelectRow(PickerView& picker, int row, int component) {}
};

class PickerView : public View {
public:
    explicit PickerView(Rect frame = Rect(0, 0, 320, 216)) : View(frame) {}

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }

    int numberOfComponents();
    int numberOfRows(int component);
    // From code: no delegate call.
    void selectRow(int row, int component, bool animated = false);
    // The row under the selection indicator; -1 when the component has no rows.
    int selectedRow(int component);
    void reloadAllComponents() { ++reloadCount_; }
    int reloadCount() const { return reloadCount_; }

    // What row `row` shows: its view (asked of the delegate) and its title.
    std::shared_ptr<View> viewForRow(int row, int component);
    std::optional<std::string> titleForRow(int row, int component);

    // A person spins the wheel to `row`: it is selected and the delegate told.
    bool spinTo(int row, int component = 0);

private:
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::map<int, int> selected_;
    int reloadCount_ = 0;
};

}  // namespace zidedova::ui
