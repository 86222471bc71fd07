#pragma once
// Reply handling: turns serialised replies into (dictionary, bytes, error) and
// reply bytes into records.

#include <string>

#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/ErrorObject.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/platform/net/DataResponse.h"

namespace zidedova {

// Exactly one of the two is present.
template <class T>
struct DecodedReply {
    std::optional<T> record;
    std::shared_ptr<RazuzError> error;
};

class ApiManager : public BaseApiManager {
public:
    static void handleJSONResponse(net::DataResponse<json::Json> reply, const ApiCompletion& completion);
    static void handleStringResponse(const net::DataResponse<std::string>& reply, const ApiCompletion& completion);
    static void handleDeleteResponse(const net::DataResponse<json::Json>& reply, const ApiCompletion& completion);

    // 102 with the failure's kind; the message says what happened when the
    // server could not be talked to, else "Response could not be parsed".
    static std::shared_ptr<RazuzError> transportError(const net::Error& failure);
    // 102, "Response could not be parsed", no kind.
    static std::shared_ptr<RazuzError> unreadableReplyError();

    // What every service does with a completed call: the error if one came,
    // else the record decoded from the bytes, else the unreadable-reply error
    // (printing "*** ERROR *** …" first when `printDecodingError`).
    template <class T>
    static DecodedReply<T> decodeReply(const std::optional<std::string>& data, std::shared_ptr<RazuzError> error,
                                       bool printDecodingError = false) {
        if (error) return {std::nullopt, std::move(error)};
        if (!data) return {std::nullopt, unreadableReplyError()};
        json::DecodeError decodeError;
        auto record = json::decodeText<T>(*data, &decodeError);
        return decoded(std::move(record), decodeError, printDecodingError);
    }

    // The same from the reply's dictionary, already parsed, when the body was
    // an object; from the text otherwise.
    template <class T>
    static DecodedReply<T> decodeReply(const std::optional<json::Json>& dictionary,
                                       const std::optional<std::string>& data, std::shared_ptr<RazuzError> error,
                                       bool printDecodingError = false) {
        if (error || !dictionary) return decodeReply<T>(data, std::move(error), printDecodingError);
        json::DecodeError decodeError;
        auto record = json::decodeParsed<T>(*dictionary, &decodeError);
        return decoded(std::move(record), decodeError, printDecodingError);
    }

private:
    template <class T>
    static DecodedReply<T> decoded(std::optional<T> record, const json::DecodeError& failure, bool printFailure) {
        if (record) return {std::move(record), nullptr};
        if (printFailure) console::print("*** ERROR *** " + failure.description());
        return {std::nullopt, unreadableReplyError()};
    }
    static void completeWithErrorBody(const std::optional<std::string>& data, std::optional<int> httpStatus,
                                      const ApiCompletion& completion);
};

}  // namespace zidedova
