#pragma once
// A reply after validation and serialisation: the transfer's response and
// bytes, and either the serialised value or the failure.

#include <optional>
#include <string>

#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova::net {

template <class T>
struct DataResponse {
    Request request;
    std::optional<HTTPURLResponse> response;
    std::optional<std::string> data;  // absent when the body was empty
    std::optional<T> value;           // present on success
    std::optional<Error> error;       // present on failure

    bool isSuccess() const { return !error.has_value(); }
};

// One line for logs: the method, the URL with its query values left out, the
// status and whether the reply succeeded. Never headers or bodies.
std::string debugDescription(const Request& request, const std::optional<HTTPURLResponse>& response, bool success);

template <class T>
std::string debugDescription(const DataResponse<T>& reply) {
    return debugDescription(reply.request, reply.response, reply.isSuccess());
}

// The URL with every query value replaced by "***" (names kept) and any
// "user:password@" in front of the host replaced by "***@".
std::string redactedURL(std::string_view url);

}  // namespace zidedova::net
