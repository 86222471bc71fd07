#pragma once
// A request that may go on the wire more than once (a reply that could not be
// read is asked for again, a status question is put again until it is
// known): built once, when it is asked, from the state of that moment (the
// server address, the body with its signature, the headers), and sent as it
// stands on every attempt. Whatever changes meanwhile (a launch for another
// merchant, another customer, another server) changes nothing of it. It holds
// the signature its body carries, never the key that signed it.

#include <optional>
#include <string>

#include "zidedova/core/BaseApiManager.h"

namespace zidedova {

class PreparedRequest {
public:
    // `body` none: the record had no form to send; every attempt then
    // completes with 9944 "invalidRequest", on the main queue, and sends
    // nothing. `sentAtMostOnce` as for BaseApiManager::request.
    PreparedRequest(std::string url, net::HTTPMethod method, std::optional<json::Json> body, net::HTTPHeaders headers,
                    bool sentAtMostOnce = false);

    // One attempt; `timeout` bounds it more tightly than the request timeout.
    void send(ApiCompletion completion, std::optional<double> timeout = std::nullopt) const;

private:
    std::string url_;
    net::HTTPMethod method_;
    std::optional<json::Json> body_;
    net::HTTPHeaders headers_;
    bool sentAtMostOnce_;
};

}  // namespace zidedova
