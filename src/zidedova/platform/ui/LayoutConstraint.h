/*
 * Declares constraints as plain records: each keeps two views weakly, an attribute for each, a
 * relation, a multiplier and a constant, and nothing solves them. An anchor pairs a view with an
 * attribute and builds a constraint against another anchor or a fixed value. Activation links a
 * constraint to its first item; after that only the constant and priority can change.
 */
#pragma once
// Layout constraints are kept, not solved: a screen reads and changes their
// constants, and a test reads them back.

#include <initializer_list>
#include <memory>

namespace zidedova::ui {

class View;

enum class LayoutAttribute { left, right, top, bottom, leading, trailing, width, height, centerX, centerY, none };
// The values order the relations from at-most, through exactly, to at-least.
enum class LayoutRelation { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };

class LayoutConstraint;

// One edge or dimension of a view, from which constraints are made.
struct LayoutAnchor {
    // Held weakly, so an anchor does not keep its view alive.
    std::weak_ptr<View> view;
    LayoutAttribute attribute = LayoutAttribute::none;

    std::shared_ptr<LayoutConstraint> constraint(const LayoutAnchor& equalTo, double constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraint(double equalToConstant) const;
};

// Anchors return it in a shared_ptr, and enable_shared_from_this needs that ownership before it
// can hand out owning pointers to itself.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    LayoutConstraint() = default;
    LayoutConstraint(std::weak_ptr<View> firstItem, LayoutAttribute firstAttribute, LayoutRelation relation,
                     std::weak_ptr<View> secondItem, LayoutAttribute secondAttribute, double multiplier,
                     double constant)
        : firstItem_(std::move(firstItem)),
          firstAttribute_(firstAttribute),
          relation_(relation),
          secondItem_(std::move(secondItem)),
          secondAttribute_(secondAttribute),
          multiplier_(multiplier),
          constant_(constant) {}

    double constant() const { return constant_; }
    void setConstant(double constant) { constant_ = constant; }
    double multiplier() const { return multiplier_; }
    float priority() const { return priority_; }
    void setPriority(float priority) { priority_ = priority; }
    bool isActive() const { return active_; }
    // Activating adds the constraint to its first item; deactivating removes it.
    void setActive(bool active);

    // Null once the view is gone, since both items are held weakly.
    std::shared_ptr<View> firstItem() const { return firstItem_.lock(); }
    std::shared_ptr<View> secondItem() const { return secondItem_.lock(); }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    LayoutRelation relation() const { return relation_; }

    static void activate(const std::initializer_list<std::shared_ptr<LayoutConstraint>>& constraints);

private:
    std::weak_ptr<View> firstItem_;
    LayoutAttribute firstAttribute_ = LayoutAttribute::none;
    LayoutRelation relation_ = LayoutRelation::equal;
    std::weak_ptr<View> secondItem_;
    LayoutAttribute secondAttribute_ = LayoutAttribute::none;
    double multiplier_ = 1;
    double constant_ = 0;
    // Starts at 1000. The multiplier starts at 1 and has no setter after construction.
    float priority_ = 1000;
    bool active_ = false;
};

}  // namespace zidedova::ui
