// The 3-D Secure pages of the sandbox's bank as issuers serve them: a first
// page of hidden fields that posts itself on load (with a button for a
// browser without scripts), a challenge page whose script checks the code
// before it lets the form go, and a last page that moves on to the shop's
// return address with `location.replace`.
#include <cstdio>

#include "examples/sandbox/SandboxHelpers.h"
#include "examples/sandbox/SandboxPlatform.h"

namespace zidedova::sandbox {

namespace {

const char* const pageHead =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>3-D Secure</title>"
    "<meta name=\"viewport\" content=\"width=device-width\"></head>\n";

// Text inside a script's string literal: nothing in it can end the string or the script.
std::string scriptString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == '\'' || c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string hidden(const std::string& name, const std::string& value) {
    return "<input type=\"hidden\" name=\"" + htmlEscape(name) + "\" value=\"" + htmlEscape(value) + "\">\n";
}

}  // namespace

bool SandboxPlatform::scriptedPagesFor(const Json& merchant, const std::string& cardNumber) const {
    const Json* card = testCard(merchant, cardNumber);
    return !card || textOf(*card, "threeDSPages") != "plain";
}

SandboxReply SandboxPlatform::threeDSAutoPost(const std::string& id, const ThreeDSSession& session) const {
    // A payment carries the older protocol's fields, a card being saved the newer one's.
    std::string fields =
        session.kind == ThreeDSSession::Kind::charge
            ? hidden("PaReq", "eJzLSM3JyVcozy/KSQEAGgQEXQ==." + id) + hidden("MD", id) +
                  hidden("TermUrl", baseURL_ + "sandbox/3ds/" + id)
            : hidden("creq", "eyJtZXNzYWdlVHlwZSI6IkNSZXEifQ." + id) + hidden("threeDSSessionData", id);
    std::string page = pageHead +
                       std::string(
                           "<body onload=\"document.forms['downloadForm'].submit()\">\n"
                           "<p>Connecting to your bank…</p>\n"
                           "<form name=\"downloadForm\" method=\"post\" action=\"/sandbox/3ds/") +
                       htmlEscape(id) + "/challenge\">\n" + fields +
                       "<noscript><p>Scripts are off in this browser: continue by hand.</p>"
                       "<button type=\"submit\">Continue</button></noscript>\n"
                       "</form>\n</body></html>\n";
    return htmlReply(200, page);
}

SandboxReply SandboxPlatform::threeDSChallenge(const std::string& id) {
    auto found = sessions_.find(id);
    if (found == sessions_.end() || found->second.finished)
        return htmlReply(404, pageHead + std::string("<body><p>This authentication has ended.</p></body></html>"));
    const auto& session = found->second;
    std::string what = session.kind == ThreeDSSession::Kind::charge
                           ? "Pay " + amountText(session.amount) + " " + session.currency +
                                 " with the card ending in " + session.lastFourDigits
                           : "Save the card ending in " + session.lastFourDigits;
    std::string page = pageHead + std::string("<body>\n<h1>Sandbox bank: 3-D Secure</h1>\n<p>") + htmlEscape(what) +
                       "</p>\n<p>Enter the one-time code sent to your phone.</p>\n"
                       "<p id=\"problem\" style=\"display: none\">The code has six digits.</p>\n"
                       "<form id=\"challenge\" method=\"post\" action=\"/sandbox/3ds/" +
                       htmlEscape(id) + "\">\n" + hidden("session", id) +
                       "<label>One-time code <input type=\"text\" name=\"otp\" autocomplete=\"one-time-code\" "
                       "maxlength=\"6\"></label>\n"
                       "<button type=\"submit\">Submit</button>\n</form>\n"
                       "<script>\n"
                       "document.getElementById('challenge').addEventListener('submit', function (event) {\n"
                       "  var code = this.elements.otp.value.replace(/\\s+/g, '');\n"
                       "  var ok = /^[0-9]{6}$/.test(code);\n"
                       "  document.getElementById('problem').style.display = ok ? 'none' : 'block';\n"
                       "  if (!ok) event.preventDefault();\n"
                       "});\n"
                       "</script>\n</body></html>\n";
    return htmlReply(200, page);
}

SandboxReply SandboxPlatform::threeDSReturnPage(const std::string& location) {
    std::string page = pageHead +
                       std::string(
                           "<body>\n<p>Returning to the shop…</p>\n"
                           "<script>setTimeout(function () { location.replace(") +
                       scriptString(location) +
                       "); }, 0);</script>\n"
                       "<noscript><p>Scripts are off in this browser.</p></noscript>\n</body></html>\n";
    return htmlReply(200, page);
}

}  // namespace zidedova::sandbox
