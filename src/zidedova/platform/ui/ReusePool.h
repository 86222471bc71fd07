#pragma once
// The cells a list view hands out: made from the layout file registered for
// their identifier, and kept for reuse once they leave the screen.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zidedova/platform/ui/Nib.h"

namespace zidedova::ui {

template <class Cell>
class ReusePool {
public:
    void registerNib(const Nib& nib, const std::string& identifier) { nibs_.insert_or_assign(identifier, nib); }
    bool isRegistered(const std::string& identifier) const { return nibs_.count(identifier) > 0; }

    // A free cell of `identifier`, readied by its prepareForReuse; null when none is free.
    std::shared_ptr<Cell> reuse(const std::string& identifier) {
        auto& free = free_[identifier];
        if (free.empty()) return nullptr;
        auto cell = free.back();
        free.pop_back();
        ++cell->reuseCount_;
        cell->prepareForReuse();
        return cell;
    }

    // A new cell from the layout registered for `identifier`; null when none is.
    std::shared_ptr<Cell> instantiate(const std::string& identifier) const {
        auto nib = nibs_.find(identifier);
        if (nib == nibs_.end()) return nullptr;
        for (auto& view : nib->second.instantiate()) {
            if (auto cell = std::dynamic_pointer_cast<Cell>(view)) {
                cell->setReuseIdentifier(identifier);
                return cell;
            }
        }
        return nullptr;
    }

    // Takes the cell off screen, unselected; one without an identifier is dropped.
    void recycle(const std::shared_ptr<Cell>& cell) {
        if (!cell) return;
        cell->removeFromSuperview();
        cell->setSelected(false);
        if (cell->reuseIdentifier()) free_[*cell->reuseIdentifier()].push_back(cell);
    }

private:
    std::map<std::string, Nib> nibs_;
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> free_;
};

}  // namespace zidedova::ui
