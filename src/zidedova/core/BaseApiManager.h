#pragma once
// The one function through which every server call goes. It hands JSON
// values over by value, so it brings in the JSON library, but not the codec.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova {

// The reply as a dictionary or none, its raw bytes or none, and an error or
// none. Runs exactly once, on the main queue.
using ApiCompletion = std::function<void(std::optional<json::Json> dictionary, std::optional<std::string> data,
                                         std::shared_ptr<RazuzError> error)>;

class BaseApiManager {
public:
    // GET sends the parameters in the query; other methods as the JSON body
    // ({} for an empty dictionary, no body for none). Validation, serialisation
    // and reply handler follow from the method (and, for methods other than
    // GET, PUT and DELETE, from `isStringResponse`). A request that moves
    // money (`sentAtMostOnce`) goes on the wire at most once: a connection
    // lost after it was sent ends it with a transport error, never a resend.
    // `timeout` bounds this request more tightly than the request timeout.
    static void request(const std::string& url, net::HTTPMethod method, std::optional<json::Json> parameters,
                        net::HTTPHeaders headers, bool isStringResponse, ApiCompletion completion,
                        bool sentAtMostOnce = false, std::optional<double> timeout = std::nullopt);

    // Stops every GET still waiting for its reply, without a completion: a
    // new launch calls it, when whoever asked for those replies is gone.
    // Nothing else is stopped (a charge, a status check, a change the server
    // makes).
    static void cancelReads();

    // Seconds each request may take; 300 unless the host sets another.
    static double requestTimeout();
    static void setRequestTimeout(double seconds);
};

// Whether a value holds NaN or an infinity anywhere (JSON has no form for them).
bool containsNonFiniteNumber(const json::Json& value);

// A request record as the dictionary that goes on the wire; none when the
// record's JSON form is not an object or holds a number JSON cannot carry.
std::optional<json::Json> asDictionary(json::Json value);

template <class Record>
std::optional<json::Json> asDictionary(const Record& record) {
    return asDictionary(json::Coder<Record>::encode(record));
}

}  // namespace zidedova
