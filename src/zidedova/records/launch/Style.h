#pragma once
// The merchant's branding: four colours given as hex text and the client name.
// Read from the host's property list "Style"; missing or empty colours fall
// back to the brand defaults.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/platform/ui/Color.h"

namespace zidedova {

class Style {
public:
    // No colours; the client name by the configured language.
    Style();

    std::optional<std::string> primaryColorHex;
    std::optional<std::string> secondaryColorHex;
    std::optional<std::string> tertiaryColorHex;
    std::optional<std::string> headerColorHex;
    std::optional<std::string> clientNameEn;
    std::optional<std::string> clientNameAr;

    // Parsed on first read and kept in this value.
    const ui::Color& primaryColor() const;
    const ui::Color& secondaryColor() const;
    const ui::Color& tertiaryColor() const;
    const ui::Color& headerColor() const;

    const std::string& clientName() const { return clientName_; }

    static auto keyTable() {
        return std::tuple{json::field("primaryColorHex", &Style::primaryColorHex),
                          json::field("secondaryColorHex", &Style::secondaryColorHex),
                          json::field("tertiaryColorHex", &Style::tertiaryColorHex),
                          json::field("headerColorHex", &Style::headerColorHex),
                          json::field("clientNameEn", &Style::clientNameEn),
                          json::field("clientNameAr", &Style::clientNameAr)};
    }

private:
    std::string clientName_;
    mutable std::optional<ui::Color> primaryColor_;
    mutable std::optional<ui::Color> secondaryColor_;
    mutable std::optional<ui::Color> tertiaryColor_;
    mutable std::optional<ui::Color> headerColor_;
};
ZIDEDOVA_JSON_DECLARE_RECORD(Style);

}  // namespace zidedova
