/*
 * Declares the framework's status and response codes and pairs each case with its number through
 * RawValues tables. The two enums are numbered independently, so one number can name different
 * cases in each: 201 is userDidCancel in one and successSavedUserCard in the other.
 */
#pragma once
// Result codes the framework hands to the host.

#include <array>
#include <cstdint>
#include <utility>

#include "zidedova/core/RawValue.h"

namespace zidedova {

enum class RazuzSDKStatusCode { success, userDidCancel, sdkNotIntitalized, paramterMissing, contollerNotFound };

template <>
struct RawValues<RazuzSDKStatusCode> {
    // Each of the five cases appears once, in declaration order, numbered 200 to 204
    // consecutively.
    static constexpr std::array<std::pair<RazuzSDKStatusCode, int64_t>, 5> table{{
        {RazuzSDKStatusCode::success, 200},
        {RazuzSDKStatusCode::userDidCancel, 201},
        {RazuzSDKStatusCode::sdkNotIntitalized, 202},
        {RazuzSDKStatusCode::paramterMissing, 203},
        {RazuzSDKStatusCode::contollerNotFound, 204},
    }};
};

// Offered to hosts; the component itself never produces it.
enum class RazuzSDKResponseCode { successfullyLoaded, userError, userCanclled, generalError, successSavedUserCard };

template <>
struct RawValues<RazuzSDKResponseCode> {
    // Unlike the status codes these are not consecutive: the two success cases take 200 and 201,
    // and the three error cases take 101 to 103.
    static constexpr std::array<std::pair<RazuzSDKResponseCode, int64_t>, 5> table{{
        {RazuzSDKResponseCode::successfullyLoaded, 200},
        {RazuzSDKResponseCode::userError, 101},
        {RazuzSDKResponseCode::userCanclled, 102},
        {RazuzSDKResponseCode::generalError, 103},
        {RazuzSDKResponseCode::successSavedUserCard, 201},
    }};
};

}  // namespace zidedova
