#pragma once
// The component's own error codes and the standard texts that go with them.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "zidedova/core/RawValue.h"

namespace zidedova {

enum class ErrorCode {
    success,
    unauthorized,
    responseCouldNotBeParsed,
    parametersMissing,
    internalServerError,
    noInternet,
    userCancelled,
    invalidRequest,
    validationFailed,
    failed,
    // A charge whose outcome neither its reply nor the platform's status of
    // the order could tell: it may have been paid. Not a refusal.
    paymentOutcomeUnknown,
    // A launch, presentation or status check refused while another launch is still open.
    anotherLaunchOpen,
    // The card issuer's 3-D Secure page could not be shown for a reason other
    // than a server that could not be talked to (those are
    // responseCouldNotBeParsed with their kind): an address the page may not
    // go to, a reply that is no page, a page that overran its bounds.
    issuerPageFailed,
    // A launch or presentation called from another thread than the main
    // queue's: refused before anything is shown or sent.
    notOnMainThread,
};

template <>
struct RawValues<ErrorCode> {
    static constexpr std::array<std::pair<ErrorCode, int64_t>, 14> table{{
        {ErrorCode::success, 200},
        {ErrorCode::unauthorized, 101},
        {ErrorCode::responseCouldNotBeParsed, 102},
        {ErrorCode::parametersMissing, 103},
        {ErrorCode::internalServerError, 104},
        {ErrorCode::noInternet, 105},
        {ErrorCode::userCancelled, 106},
        {ErrorCode::invalidRequest, 9944},
        {ErrorCode::validationFailed, 110},
        {ErrorCode::failed, 114},
        {ErrorCode::paymentOutcomeUnknown, 115},
        {ErrorCode::anotherLaunchOpen, 120},
        {ErrorCode::issuerPageFailed, 116},
        {ErrorCode::notOnMainThread, 121},
    }};
};

enum class ErrorMessages {
    responseCouldNotBeParsed,
    interNetNotAvailable,
    internalServerError,
    unauthorized,
    parametersMissing,
    userCancelled,
    invalidRequest,
    // A charge whose reply was lost, and the platform says the order is not paid.
    paymentNotMade,
    // A charge whose outcome is not known (ErrorCode::paymentOutcomeUnknown).
    paymentOutcomeUnknown,
    // ErrorCode::issuerPageFailed.
    issuerPageFailed,
    // ErrorCode::notOnMainThread.
    notOnMainThread,
};

template <>
struct RawValues<ErrorMessages> {
    static constexpr std::array<std::pair<ErrorMessages, std::string_view>, 11> table{{
        {ErrorMessages::responseCouldNotBeParsed, "Response could not be parsed"},
        {ErrorMessages::interNetNotAvailable, "Internet not available"},
        {ErrorMessages::internalServerError, "Could not connect with server"},
        {ErrorMessages::unauthorized, "Unauthorized Access"},
        {ErrorMessages::parametersMissing, "Parameters missing"},
        {ErrorMessages::userCancelled, "User has cancelled the flow"},
        {ErrorMessages::invalidRequest, "Invalid Request"},
        {ErrorMessages::paymentNotMade, "The payment was not made: nothing was charged"},
        {ErrorMessages::paymentOutcomeUnknown,
         "The outcome of the payment is not known yet: ask the platform for the order's status before charging it "
         "again"},
        {ErrorMessages::issuerPageFailed, "The card issuer's page could not be shown."},
        {ErrorMessages::notOnMainThread,
         "Called from another thread than the main queue's: launch the component from the thread that runs "
         "MainQueue::main(); nothing was shown or sent"},
    }};
};

}  // namespace zidedova
