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

// The challenge page's script, after the lines that set `session` and `what`.
const char* const challengeScript = R"js((function () {
  var base = '/sandbox/3ds/' + encodeURIComponent(session);
  var root = document.getElementById('challenge'), timer = null;
  function make(tag, attributes, text) {
    var e = document.createElement(tag);
    for (var name in attributes) e.setAttribute(name, attributes[name]);
    if (text) e.textContent = text;
    return e;
  }
  // The code as typed, Arabic-Indic digits read as 0-9 (the bank's server reads them so too).
  function digits(text) {
    return text.replace(/\s+/g, '').replace(/[\u0660-\u0669\u06f0-\u06f9]/g, function (d) {
      var c = d.charCodeAt(0);
      return String.fromCharCode(48 + c - (c >= 0x06f0 ? 0x06f0 : 0x0660));
    });
  }
  function show(sent) {
    root.innerHTML = '';
    root.appendChild(make('p', {}, what));
    var note = root.appendChild(make('p', {id: 'sent'}, 'Enter the one-time code sent to your phone.'));
    var form = make('form', {method: 'post', action: base});
    form.appendChild(make('input', {type: 'hidden', name: 'session', value: session}));
    var label = form.appendChild(make('label', {}, 'One-time code '));
    var code = label.appendChild(make('input', {type: 'text', name: 'otp', inputmode: 'numeric',
                                                autocomplete: 'one-time-code', maxlength: '6'}));
    var submit = form.appendChild(make('button', {type: 'submit'}, 'Submit'));
    submit.disabled = true;
    root.appendChild(form);
    var expiry = root.appendChild(make('p', {id: 'expiry'}));
    var resend = root.appendChild(make('button', {type: 'button'}, 'Send a new code'));
    var left = sent.expiresIn;
    function tick() {
      expiry.textContent = left > 0 ? 'The code expires in ' + Math.floor(left / 60) + ':' +
                                      ('0' + left % 60).slice(-2) + '.' : 'The code has expired.';
      if (left <= 0) { clearInterval(timer); timer = null; submit.disabled = true; }
      left -= 1;
    }
    tick();
    timer = setInterval(tick, 1000);
    code.addEventListener('input', function () {
      submit.disabled = left < 0 || !/^[0-9]{6}$/.test(digits(code.value));
    });
    form.addEventListener('submit', function (event) {
      if (submit.disabled) { event.preventDefault(); return; }
      clearInterval(timer);
      submit.disabled = true;
    });
    resend.addEventListener('click', function () {
      var again = new XMLHttpRequest();
      again.open('POST', base + '/send-code');
      again.onload = function () {
        left = JSON.parse(again.responseText).expiresIn;
        note.textContent = 'A new code was sent to your phone.';
        if (timer === null) { tick(); timer = setInterval(tick, 1000); }
      };
      again.send();
    });
  }
  fetch(base + '/send-code', {method: 'POST'})
    .then(function (reply) {
      if (!reply.ok) throw new Error('status ' + reply.status);
      return reply.json();
    })
    .then(show, function () { root.textContent = 'The bank could not send a code. Please try again later.'; });
})();
)js";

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
    std::string page = std::string(pageHead) +
                       "<body>\n<h1>Sandbox bank: 3-D Secure</h1>\n"
                       "<div id=\"challenge\"><p>Sending a one-time code to your phone…</p></div>\n<script>\n"
                       "var session = " +
                       scriptString(id) + ", what = " + scriptString(what) + ";\n" + challengeScript +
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
