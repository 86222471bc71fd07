#pragma once

namespace zidedova {

// Marks the records that the history list of the loyalty screens holds.
class HistoryItemProtocol {
public:
    virtual ~HistoryItemProtocol() = default;

protected:
    HistoryItemProtocol() = default;
    HistoryItemProtocol(const HistoryItemProtocol&) = default;
    HistoryItemProtocol& operator=(const HistoryItemProtocol&) = default;
};

}  // namespace zidedova
