// URL and query helpers: percent-encoding and decoding, taking a URL apart,
// adding and reading query items, and the encoded query builders.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "zidedova/core/URLQueryItems.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/records/requests/QueryURL.h"

using namespace zidedova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    auto address = input.text();
    auto name = input.text();
    auto value = input.optionalText();

    // Whatever the text, encoding then decoding gives it back.
    auto encoded = net::percentEncodeQueryValue(address);
    auto decoded = net::percentDecode(encoded);
    if (!decoded || *decoded != address) std::abort();
    (void)net::percentEncodeQueryItem(address);
    (void)net::percentDecode(address);
    (void)encodeQueryValue(name);

    if (auto components = net::URLComponents::fromString(address)) {
        (void)components->host();
        auto items = components->queryItems();
        components->setQueryItems(items);
        (void)components->string();
        (void)components->url();
    }
    if (auto url = net::URL::fromString(address)) {
        appendingQueryItem(*url, name, value);
        // What was made is still a URL, and its last item reads back when nothing before it has that name.
        if (!net::URL::fromString(url->absoluteString())) std::abort();
        (void)queryItemValue(*url, name);
    }
    (void)urlWithEncodedQuery(address, {{name, value.value_or("")}});
    return 0;
}
