#pragma once
// The two-stage progress header of the checkout: the address stage and the
// payment stage, each a round marker with a tick and a title.

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "zidedova/core/RawValue.h"
#include "zidedova/platform/ui/View.h"
#include "zidedova/records/launch/Style.h"

namespace zidedova::ui {
class ImageView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

enum class CheckoutStage { address, payment };

template <>
struct RawValues<CheckoutStage> {
    static constexpr std::array<std::pair<CheckoutStage, std::string_view>, 2> table{{
        {CheckoutStage::address, "Address"},
        {CheckoutStage::payment, "Payment"},
    }};
};

class CheckoutHeaderView : public ui::View {
public:
    // Takes a copy of the launch state's style.
    explicit CheckoutHeaderView(ui::Rect frame = {});

    // From the layout file "CheckoutHeaderView", set up for `stage`; nothing
    // when the layout gives no header.
    static std::shared_ptr<CheckoutHeaderView> loadFromNib(CheckoutStage stage);
    virtual void setup(CheckoutStage stage);

    void awakeFromNib() override;

    std::weak_ptr<ui::View> stageOneView;
    std::weak_ptr<ui::ImageView> stageOneTick;
    std::weak_ptr<ui::Label> stageOneTitle;
    std::weak_ptr<ui::View> stageTwoView;
    std::weak_ptr<ui::ImageView> stageTwoTick;
    std::weak_ptr<ui::Label> stageTwoTitle;
    std::optional<Style> style;
};

}  // namespace zidedova
