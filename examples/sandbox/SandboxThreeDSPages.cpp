// The 3-D Secure pages of the sandbox's bank as issuers serve them: a first
// page of hidden fields that posts itself on load (with a button for a
// browser without scripts), a challenge page that its script builds after
// asking the bank's server to send the code, and a last page that moves on
// to the shop's return address with `location.replace`.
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
    // Built by script, as issuers' challenges are: the page asks its server
    // to send the code, then builds the form, counts the code's life down
    // and lets the button go only for six digits.
    std::string page = pageHead + std::string("<body>\n<h1>Sandbox bank: 3-D Secure</h1>\n<div id=\"challenge\">") +
                       "<p>Sending a one-time code to your phone…</p></div>\n<script>\n(function () {\n"
                       "  var session = " +
                       scriptString(id) + ", what = " + scriptString(what) +
                       ";\n"
                       "  var base = '/sandbox/3ds/' + encodeURIComponent(session);\n"
                       "  var root = document.getElementById('challenge'), timer;\n"
                       "  function make(tag, attributes, text) {\n"
                       "    var e = document.createElement(tag);\n"
                       "    for (var name in attributes) e.setAttribute(name, attributes[name]);\n"
                       "    if (text) e.textContent = text;\n"
                       "    return e;\n"
                       "  }\n"
                       "  function show(sent) {\n"
                       "    root.innerHTML = '';\n"
                       "    root.appendChild(make('p', {}, what));\n"
                       "    var note = root.appendChild(make('p', {id: 'sent'}, 'Enter the one-time code sent to your phone.'));\n"
                       "    var form = make('form', {method: 'post', action: base});\n"
                       "    form.appendChild(make('input', {type: 'hidden', name: 'session', value: session}));\n"
                       "    var label = form.appendChild(make('label', {}, 'One-time code '));\n"
                       "    var code = label.appendChild(make('input', {type: 'text', name: 'otp', inputmode: 'numeric',\n"
                       "                                                autocomplete: 'one-time-code', maxlength: '6'}));\n"
                       "    var submit = form.appendChild(make('button', {type: 'submit'}, 'Submit'));\n"
                       "    submit.disabled = true;\n"
                       "    root.appendChild(form);\n"
                       "    var expiry = root.appendChild(make('p', {id: 'expiry'}));\n"
                       "    var resend = root.appendChild(make('button', {type: 'button'}, 'Send a new code'));\n"
                       "    var left = sent.expiresIn;\n"
                       "    function tick() {\n"
                       "      expiry.textContent = left > 0 ? 'The code expires in ' + Math.floor(left / 60) + ':' +\n"
                       "                                      ('0' + left % 60).slice(-2) + '.' : 'The code has expired.';\n"
                       "      if (left <= 0) { clearInterval(timer); timer = null; submit.disabled = true; }\n"
                       "      left -= 1;\n"
                       "    }\n"
                       "    tick();\n"
                       "    timer = setInterval(tick, 1000);\n"
                       "    code.addEventListener('input', function () {\n"
                       "      submit.disabled = left < 0 || !/^[0-9]{6}$/.test(code.value.replace(/\\s+/g, ''));\n"
                       "    });\n"
                       "    form.addEventListener('submit', function (event) {\n"
                       "      if (submit.disabled) { event.preventDefault(); return; }\n"
                       "      clearInterval(timer);\n"
                       "      submit.disabled = true;\n"
                       "    });\n"
                       "    resend.addEventListener('click', function () {\n"
                       "      var again = new XMLHttpRequest();\n"
                       "      again.open('POST', base + '/send-code');\n"
                       "      again.onload = function () {\n"
                       "        left = JSON.parse(again.responseText).expiresIn;\n"
                       "        note.textContent = 'A new code was sent to your phone.';\n"
                       "        if (timer === null) { tick(); timer = setInterval(tick, 1000); }\n"
                       "      };\n"
                       "      again.send();\n"
                       "    });\n"
                       "  }\n"
                       "  fetch(base + '/send-code', {method: 'POST'})\n"
                       "    .then(function (reply) { if (!reply.ok) throw new Error('status ' + reply.status); return reply.json(); })\n"
                       "    .then(show, function () { root.textContent = 'The bank could not send a code. Please try again later.'; });\n"
                       "})();\n"
                       "</script>\n</body></html>\n";
    return htmlReply(200, page);
}

SandboxReply SandboxPlatform::threeDSSendCode(const std::string& id) {
    auto found = sessions_.find(id);
    if (found == sessions_.end() || found->second.finished)
        return jsonReply(404, Json{{"statusDescription", "This authentication has ended."}});
    // The sandbox's code is always the same (its README says which): nothing is sent.
    return jsonReply(200, Json{{"channel", "SMS"}, {"expiresIn", 300}});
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
