/*
 * Keeps a request's address, method, body and headers fixed from construction and hands them
 * unchanged to BaseApiManager::request on each send, so only the timeout can differ between
 * attempts.
 */
#include "zidedova/core/PreparedRequest.h"

#include "zidedova/core/ErrorCode.h"
#include "zidedova/platform/dispatch/MainQueue.h"

namespace zidedova {

PreparedRequest::PreparedRequest(std::string url, net::HTTPMethod method, std::optional<json::Json> body,
                                 net::HTTPHeaders headers, bool sentAtMostOnce)
    : url_(std::move(url)),
      method_(method),
      body_(std::move(body)),
      headers_(std::move(headers)),
      sentAtMostOnce_(sentAtMostOnce) {}

void PreparedRequest::send(ApiCompletion completion, std::optional<double> timeout) const {
    // Without a body nothing can be sent, so the failure is delivered through the same completion
    // that a sent request uses, and a caller that retries handles it like any failed reply.
    if (!body_) {
        // Completes as a sent request would: on the main queue, never inline.
        runOnMainQueue([completion = std::move(completion)] {
            completion(std::nullopt, std::nullopt,
                       std::make_shared<RazuzError>(rawValue(ErrorCode::invalidRequest),
                                                    rawValue(ErrorMessages::invalidRequest), std::nullopt));
        });
        return;
    }
    // The stored members are passed as they stand, so a retry sends exactly what the first attempt
    // sent, whatever the shared settings hold by then.
    BaseApiManager::request(url_, method_, body_, headers_, false, std::move(completion), sentAtMostOnce_, timeout);
}

}  // namespace zidedova
