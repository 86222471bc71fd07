/*
 * Gives a page's scripts a duktape engine of their own and bridges it to the page's WebDOM and its
 * Host. Each WebPageScripts owns one heap whose allocator counts every byte against the page's
 * memory limit, while a CPU-time deadline set by enter() bounds each run. The prelude is compiled
 * once per process to bytecode, loaded into each new heap, and called with the Natives table; the
 * object it returns is kept in the heap stash as "control". Every later entry point (run,
 * documentEvent, fireTimer, press, typed, reply) calls one of control's methods through prepare
 * and finish. Errors go to fail, which tells a time-out or a memory refusal (both stop the page
 * for good through stopped_) from an ordinary page error.
 */
#include "zidedova/platform/web/WebPageScripts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <set>
#include <time.h>

#include "duktape.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/net/HTTPTypes.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/web/WebPagePrelude.js.h"
#include "zidedova/platform/web/WebRequest.h"
#include "zidedova/platform/web/WebRequestSettings.h"

namespace zidedova::ui {

// Reached from the allocator callbacks through the heap's udata and from the natives through
// stateOf, so every heap created here must be given a State as its udata.
struct WebPageScripts::State {
    WebPageScripts* owner = nullptr;
    duk_context* ctx = nullptr;
    // The page's memory bytes: it bounds the live engine heap (allocated) and, separately, the
    // running total in written.
    size_t limit = 0;
    // The sum of the sizes duktape asked for in live blocks; block headers are not counted, and it
    // never exceeds limit.
    size_t allocated = 0;
    size_t written = 0;    // bytes scripts wrote into the page, over its life
    bool refused = false;  // an allocation went over the limit during this run
    double deadline = 0;   // on the thread's CPU clock (cpuSeconds)
    std::optional<std::string> missing;  // the last thing a script looked for and did not find
    // Ids handed out by request and not yet answered; reply erases them, and request refuses once
    // maximumRequests are under way.
    std::set<int> requests;              // under way
    // Starts at 1 and only grows, so ids are positive and never reused within a page.
    int nextRequest = 1;
};

namespace {

using State = WebPageScripts::State;

// The CPU time this thread spent: a run is bounded by what it costs, not by
// how long a busy machine takes to give it that.
double cpuSeconds() {
    // Zero-initialised, so if clock_gettime fails the reading is 0 rather than garbage.
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    // For example, 2 s and 500,000,000 ns give 2.5.
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// Every block carries its size in front, so that the heap's total is known.
constexpr size_t blockHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);

// The check is written as a subtraction so that allocated + size cannot overflow: with limit 1000
// and allocated 900, a request for 200 is refused because 200 > 100, and refused is set so fail
// reports memory. A malloc failure returns null without setting refused.
void* allocateBlock(void* udata, duk_size_t size) {
    auto* state = static_cast<State*>(udata);
    if (size > state->limit - state->allocated) {
        state->refused = true;
        return nullptr;
    }
    // The header is as wide as the strictest alignment, so the pointer handed back keeps malloc's
    // alignment.
    auto* block = static_cast<char*>(std::malloc(size + blockHeader));
    if (!block) return nullptr;
    // The requested size goes into the header; releaseBlock and reallocateBlock read it back.
    std::memcpy(block, &size, sizeof size);
    state->allocated += size;
    return block + blockHeader;
}

// Null is accepted and ignored; otherwise the stored size is taken off allocated before the block
// is freed.
void releaseBlock(void* udata, void* ptr) {
    if (!ptr) return;
    auto* state = static_cast<State*>(udata);
    auto* block = static_cast<char*>(ptr) - blockHeader;
    size_t size;
    std::memcpy(&size, block, sizeof size);
    state->allocated -= size;
    std::free(block);
}

// A null pointer means allocate and a size of zero means free, returning null. Only growth is
// checked: with old 100 and new 300 and 150 bytes of headroom, 200 > 150 is refused and the old
// block stays valid and counted.
void* reallocateBlock(void* udata, void* ptr, duk_size_t size) {
    if (!ptr) return allocateBlock(udata, size);
    if (size == 0) {
        releaseBlock(udata, ptr);
        return nullptr;
    }
    auto* state = static_cast<State*>(udata);
    auto* block = static_cast<char*>(ptr) - blockHeader;
    size_t old;
    std::memcpy(&old, block, sizeof old);
    if (size > old && size - old > state->limit - state->allocated) {
        state->refused = true;
        return nullptr;
    }
    // The whole block, header included, is moved, so the header is rewritten with the new size.
    auto* grown = static_cast<char*>(std::realloc(block, size + blockHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    // Since allocated always includes old, subtracting it first cannot underflow.
    state->allocated = state->allocated - old + size;
    return grown + blockHeader;
}

// Only reached by an error outside every protected call, which the bridge
// never makes: the process cannot go on with a broken engine.
void engineFatal(void*, const char* message) {
    // Writes the engine's message to stderr before abort ends the process.
    std::fprintf(stderr, "page script engine: engineFatal error: %s\n", message ? message : "");
    std::abort();
}

// Recovers the State from the udata given to duk_create_heap, which is why every heap here is
// created with a State pointer.
State& stateOf(duk_context* ctx) {
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return *static_cast<State*>(functions.udata);
}

// Anything not a string reads as "" (the default); the length is kept, so embedded NUL bytes
// survive.
std::string argText(duk_context* ctx, duk_idx_t index) {
    duk_size_t length = 0;
    const char* text = duk_get_lstring_default(ctx, index, &length, "", 0);
    return std::string(text, length);
}

// A missing or non-numeric argument reads as -1, which the natives take as no node.
int argId(duk_context* ctx, duk_idx_t index) { return duk_get_int_default(ctx, index, -1); }

void pushText(duk_context* ctx, const std::string& text) { duk_push_lstring(ctx, text.data(), text.size()); }

// Leaves one new array on the value stack, holding the ids in order.
void pushIds(duk_context* ctx, const std::vector<int>& ids) {
    duk_idx_t array = duk_push_array(ctx);
    for (size_t i = 0; i < ids.size(); ++i) {
        duk_push_int(ctx, ids[i]);
        duk_put_prop_index(ctx, array, static_cast<duk_uarridx_t>(i));
    }
}

void pushTexts(duk_context* ctx, const std::vector<std::string>& texts) {
    duk_idx_t array = duk_push_array(ctx);
    for (size_t i = 0; i < texts.size(); ++i) {
        pushText(ctx, texts[i]);
        duk_put_prop_index(ctx, array, static_cast<duk_uarridx_t>(i));
    }
}

// [[name, value], …]
void pushPairs(duk_context* ctx, const std::vector<std::pair<std::string, std::string>>& pairs) {
    // Each pair is built as a two-slot array, then stored at index i of the outer array.
    duk_idx_t array = duk_push_array(ctx);
    for (size_t i = 0; i < pairs.size(); ++i) {
        duk_idx_t pair = duk_push_array(ctx);
        pushText(ctx, pairs[i].first);
        duk_put_prop_index(ctx, pair, 0);
        pushText(ctx, pairs[i].second);
        duk_put_prop_index(ctx, pair, 1);
        duk_put_prop_index(ctx, array, static_cast<duk_uarridx_t>(i));
    }
}

// Turns the engine's error text into a sentence for the page's report. For example,
// "ReferenceError: identifier 'foo' undefined" becomes "the page needs foo, which this web view
// does not offer". missing is what the prelude last reported through H.missing.
std::string described(const std::string& raw, const std::optional<std::string>& missing) {
    // The engine names an unknown global as "identifier 'X' undefined".
    static const std::string marker = "identifier '";
    if (raw.rfind("ReferenceError", 0) == 0) {
        auto at = raw.find(marker);
        // When the marker is absent, end stays npos, so no search starts past the string's end.
        auto end = at == std::string::npos ? at : raw.find('\'', at + marker.size());
        if (end != std::string::npos)
            return "the page needs " + raw.substr(at + marker.size(), end - at - marker.size()) +
                   ", which this web view does not offer";
    }
    // A TypeError, or any message naming the missing thing, is blamed on what the script looked
    // for.
    if (missing && (raw.rfind("TypeError", 0) == 0 || raw.find(*missing) != std::string::npos))
        return "the page needs " + *missing + ", which this web view does not offer";
    // Any other error keeps the engine's raw text after a lead-in.
    if (raw.rfind("SyntaxError", 0) == 0) return "the page's script is not understood here (" + raw + ")";
    return "the page's script failed: " + raw;
}

}  // namespace

// Answers 1 once this thread's CPU clock has passed the run's deadline; it has C linkage so C code
// can name it, and fail uses it to tell a time-out from other errors.
extern "C" int zidedova_script_time_is_up(void* udata) {
    return cpuSeconds() > static_cast<State*>(udata)->deadline ? 1 : 0;
}

// The native side of the prelude's H object.
struct Natives {
    // owner is set by the constructor, so the natives reach the WebPageScripts, its DOM and its
    // host.
    static WebPageScripts& page(duk_context* ctx) { return *stateOf(ctx).owner; }
    static WebDOM& dom(duk_context* ctx) { return page(ctx).dom_; }

    // Non-elements and bad ids give an empty tag.
    static duk_ret_t tag(duk_context* ctx) {
        int id = argId(ctx, 0);
        pushText(ctx, dom(ctx).isElement(id) ? dom(ctx).node(id).tag : "");
        return 1;
    }
    // An absent attribute gives null, unlike an attribute set to "".
    static duk_ret_t attr(duk_context* ctx) {
        auto value = dom(ctx).attribute(argId(ctx, 0), argText(ctx, 1));
        if (value)
            pushText(ctx, *value);
        else
            duk_push_null(ctx);
        return 1;
    }
    // What scripts write into the page is counted against the page's memory
    // too: it lives outside the engine's heap.
    static void written(duk_context* ctx, size_t bytes) {
        auto& state = stateOf(ctx);
        state.written += bytes;
        if (state.written > state.limit) {
            state.refused = true;
            duk_error(ctx, DUK_ERR_RANGE_ERROR, "page writes over the memory limit");
        }
    }
    static duk_ret_t setAttr(duk_context* ctx) {
        int id = argId(ctx, 0);
        auto name = argText(ctx, 1);
        // Setting null or undefined removes the attribute rather than storing the text "null".
        if (duk_is_null_or_undefined(ctx, 2)) {
            dom(ctx).removeAttribute(id, name);
        } else {
            auto value = argText(ctx, 2);
            // Two std::string objects' size is counted on top of the characters, for name and
            // value.
            written(ctx, name.size() + value.size() + sizeof(std::string) * 2);
            dom(ctx).setAttribute(id, name, value);
        }
        return 0;
    }
    static duk_ret_t value(duk_context* ctx) {
        pushText(ctx, dom(ctx).value(argId(ctx, 0)));
        return 1;
    }
    static duk_ret_t setValue(duk_context* ctx) {
        auto value = argText(ctx, 1);
        written(ctx, value.size());
        dom(ctx).setValue(argId(ctx, 0), value);
        return 0;
    }
    static duk_ret_t text(duk_context* ctx) {
        pushText(ctx, dom(ctx).textContent(argId(ctx, 0)));
        return 1;
    }
    static duk_ret_t setText(duk_context* ctx) {
        auto text = argText(ctx, 1);
        // One WebNode's size is counted on top of the text.
        written(ctx, text.size() + sizeof(WebNode));
        dom(ctx).setTextContent(argId(ctx, 0), text);
        return 0;
    }
    static duk_ret_t style(duk_context* ctx) {
        pushText(ctx, dom(ctx).styleProperty(argId(ctx, 0), WebDOM::cssPropertyName(argText(ctx, 1))));
        return 1;
    }
    static duk_ret_t setStyle(duk_context* ctx) {
        auto name = WebDOM::cssPropertyName(argText(ctx, 1)), value = argText(ctx, 2);
        written(ctx, name.size() + value.size());
        dom(ctx).setStyleProperty(argId(ctx, 0), name, value);
        return 0;
    }
    static duk_ret_t parent(duk_context* ctx) {
        int id = argId(ctx, 0);
        auto& d = dom(ctx);
        // The root (0), negative ids, ids past the end and nodes for which isRead is false all
        // give -1.
        duk_push_int(ctx, id > 0 && static_cast<size_t>(id) < d.size() && d.isRead(id) ? d.node(id).parent : -1);
        return 1;
    }
    static duk_ret_t children(duk_context* ctx) {
        int id = argId(ctx, 0);
        auto& d = dom(ctx);
        std::vector<int> out;
        // Only children that are elements and for which isRead holds are listed; a bad id gives an
        // empty array.
        if (id >= 0 && static_cast<size_t>(id) < d.size())
            for (int child : d.node(id).children)
                if (d.isElement(child) && d.isRead(child)) out.push_back(child);
        pushIds(ctx, out);
        return 1;
    }
    static duk_ret_t form(duk_context* ctx) {
        // -1 when the element has no form.
        duk_push_int(ctx, dom(ctx).formOf(argId(ctx, 0)).value_or(-1));
        return 1;
    }
    static duk_ret_t query(duk_context* ctx) {
        auto kind = argText(ctx, 0);
        auto arg = argText(ctx, 1);
        int root = argId(ctx, 2);
        auto& d = dom(ctx);
        // A missing or out-of-range root falls back to 0, the whole document; "id", "name" and
        // "first" ignore root.
        if (root < 0 || static_cast<size_t>(root) >= d.size()) root = 0;
        std::vector<int> found;
        if (kind == "id") {
            if (auto e = d.byId(arg)) found.push_back(*e);
        } else if (kind == "name") {
            found = d.byName(arg);
        } else if (kind == "tag") {
            found = d.byTag(arg, root);
        } else if (kind == "class") {
            found = d.byClass(arg, root);
        } else if (kind == "first") {
            if (auto e = d.firstElement(arg.c_str())) found.push_back(*e);
        } else if (kind == "formElements") {
            found = d.formElements(root);
        } else if (kind == "formNamed") {
            // A form's field by name or id; the document's form by name or id.
            auto among = root == 0 ? d.forms() : d.formElements(root);
            for (int e : among)
                if (d.attribute(e, "name") == arg || d.attribute(e, "id") == arg) found.push_back(e);
        } else if (kind == "select") {
            bool supported = true;
            found = d.select(arg, root, supported);
            // Null rather than an empty array tells the prelude the selector is not supported,
            // which differs from no match. An unknown kind gives an empty array.
            if (!supported) {
                duk_push_null(ctx);
                return 1;
            }
        }
        pushIds(ctx, found);
        return 1;
    }
    static duk_ret_t hooks(duk_context* ctx) {
        pushTexts(ctx, dom(ctx).handlerTypes());
        return 1;
    }
    static duk_ret_t submit(duk_context* ctx) {
        int form = argId(ctx, 0), submitter = argId(ctx, 1);
        // A form id that is not a form element does nothing; a submitter of -1 means none.
        if (!dom(ctx).isElement(form, "form")) return 0;
        page(ctx).host_.submitForm(form, submitter >= 0 ? std::optional<int>(submitter) : std::nullopt);
        return 0;
    }
    static duk_ret_t navigate(duk_context* ctx) {
        page(ctx).host_.navigate(argText(ctx, 0), duk_get_boolean_default(ctx, 1, 0) != 0);
        return 0;
    }
    static duk_ret_t href(duk_context* ctx) {
        pushText(ctx, page(ctx).host_.pageURL());
        return 1;
    }
    static duk_ret_t timer(duk_context* ctx) {
        // Missing, negative or NaN delays become 0 (the negated test catches NaN), and anything
        // over an hour is held to 3,600,000 ms; 1500 ms reaches the host as 1.5 s.
        double ms = duk_get_number_default(ctx, 1, 0);
        if (!(ms > 0)) ms = 0;
        if (ms > 3600e3) ms = 3600e3;
        page(ctx).host_.setTimer(argId(ctx, 0), ms / 1000);
        return 0;
    }
    static duk_ret_t kind(duk_context* ctx) {
        int id = argId(ctx, 0);
        auto& d = dom(ctx);
        int k = 0;
        if (id >= 0 && static_cast<size_t>(id) < d.size()) {
            auto nodeKind = d.node(id).kind;
            // Element and text map to 1 and 3, the DOM's nodeType numbers; every other kind gives
            // 9, and bad ids give 0.
            k = nodeKind == WebNode::Kind::element ? 1 : nodeKind == WebNode::Kind::text ? 3 : 9;
        }
        duk_push_int(ctx, k);
        return 1;
    }
    // A new node: "element" (its tag), "text" (its text) or "fragment".
    static duk_ret_t create(duk_context* ctx) {
        auto what = argText(ctx, 0), text = argText(ctx, 1);
        // Counted before the node is made, so a refused write creates nothing.
        written(ctx, sizeof(WebNode) + text.size());
        auto& d = dom(ctx);
        int id = what == "element" ? d.createElement(text) : what == "text" ? d.createText(text) : d.createFragment();
        // A negative id means the DOM is at maximumNodes; the script sees a RangeError.
        if (id < 0)
            duk_error(ctx, DUK_ERR_RANGE_ERROR, "the page would hold more than %d nodes",
                      static_cast<int>(WebDOM::maximumNodes));
        duk_push_int(ctx, id);
        return 1;
    }
    // Why the insertion cannot be done, or null once done.
    static duk_ret_t insert(duk_context* ctx) {
        int parent = argId(ctx, 0), child = argId(ctx, 1), before = argId(ctx, 2);
        // A refusal comes back as text for the prelude to throw; null means the node was inserted.
        if (auto refusal = dom(ctx).insert(parent, child, before))
            pushText(ctx, *refusal);
        else
            duk_push_null(ctx);
        return 1;
    }
    static duk_ret_t detach(duk_context* ctx) {
        dom(ctx).detach(argId(ctx, 0));
        return 0;
    }
    // Every child node (elements and texts) a script may see.
    static duk_ret_t nodes(duk_context* ctx) {
        // Unlike children, texts are listed too; only nodes for which isRead holds appear.
        int id = argId(ctx, 0);
        auto& d = dom(ctx);
        std::vector<int> out;
        if (id >= 0 && static_cast<size_t>(id) < d.size())
            for (int child : d.node(id).children)
                if (d.isRead(child)) out.push_back(child);
        pushIds(ctx, out);
        return 1;
    }
    static duk_ret_t markup(duk_context* ctx) {
        pushText(ctx, dom(ctx).markup(argId(ctx, 0), duk_get_boolean_default(ctx, 1, 0) != 0));
        return 1;
    }
    // Returns the event types the new markup's handlers want.
    static duk_ret_t setMarkup(duk_context* ctx) {
        auto html = argText(ctx, 1);
        auto& d = dom(ctx);
        size_t before = d.size();
        // Counted before it is read, and what it made after.
        written(ctx, html.size());
        if (!d.setMarkup(argId(ctx, 0), html))
            duk_error(ctx, DUK_ERR_RANGE_ERROR, "the markup would take the page over %d nodes or %d levels",
                      static_cast<int>(WebDOM::maximumNodes), static_cast<int>(WebDOM::maximumDepth));
        // Only the growth is counted: markup that adds 10 nodes counts 10 × sizeof(WebNode). A
        // failed setMarkup has already thrown before this.
        written(ctx, (d.size() - before) * sizeof(WebNode));
        // The event types its on… attributes handle, which the page now wants dispatched.
        pushTexts(ctx, d.handlerTypes(before));
        return 1;
    }
    // The name/value pairs the form would send.
    static duk_ret_t formData(duk_context* ctx) {
        // The form's pairs, with no submitter.
        pushPairs(ctx, dom(ctx).formData(argId(ctx, 0), std::nullopt));
        return 1;
    }
    static duk_ret_t resolve(duk_context* ctx) {
        // Resolved against the page's current address from the host.
        pushText(ctx, resolveWebAddress(page(ctx).host_.pageURL(), argText(ctx, 0)));
        return 1;
    }
    // A request to the page's own server: its id, or why it is refused
    // (the page hears that as a network failure).
    static duk_ret_t request(duk_context* ctx) {
        auto& state = stateOf(ctx);
        auto& host = page(ctx).host_;
        // The method is uppercased before it is checked, so "get" passes as "GET".
        auto method = foundation::asciiUppercased(argText(ctx, 0));
        if (!isPageRequestMethod(method))
            duk_error(ctx, DUK_ERR_TYPE_ERROR, "the request method is not allowed");
        std::vector<std::pair<std::string, std::string>> headers;
        // Headers come as [[name, value], …]; a non-array argument means none.
        if (duk_is_array(ctx, 2)) {
            auto count = duk_get_length(ctx, 2);
            for (duk_uarridx_t i = 0; i < count; ++i) {
                duk_get_prop_index(ctx, 2, i);
                duk_get_prop_index(ctx, -1, 0);
                duk_get_prop_index(ctx, -2, 1);
                auto name = argText(ctx, -2), value = argText(ctx, -1);
                // The pair and its two items are popped before any check can throw, keeping the
                // stack balanced.
                duk_pop_3(ctx);
                if (!isRequestHeaderName(name) || !isRequestHeaderValue(value))
                    duk_error(ctx, DUK_ERR_TYPE_ERROR, "a request header is not valid");
                written(ctx, name.size() + value.size());
                // Forbidden headers are dropped without an error but still count as written.
                if (!isForbiddenRequestHeader(name)) headers.emplace_back(std::move(name), std::move(value));
            }
        }
        auto body = argText(ctx, 3);
        // A GET or HEAD carries no body, whatever the script passed.
        if (method == "GET" || method == "HEAD") body.clear();
        written(ctx, body.size());
        auto pageURL = host.pageURL();
        auto url = resolveWebAddress(pageURL, argText(ctx, 1));
        // A refusal returns text, not an id, so the prelude can tell it from a number and report a
        // network failure.
        if (!isPageRequestAllowed(pageURL, method, url, headers)) {
            pushText(ctx, "the page's request to another server was refused");
            return 1;
        }
        if (state.requests.size() >= WebPageScripts::maximumRequests) {
            pushText(ctx, "the page has too many requests under way");
            return 1;
        }
        // The id is recorded before the host is asked, so reply accepts its answer.
        int id = state.nextRequest++;
        state.requests.insert(id);
        host.request(id, method, url, headers, body);
        duk_push_int(ctx, id);
        return 1;
    }
    static duk_ret_t missing(duk_context* ctx) {
        // Kept until the next enter(), for described to name.
        stateOf(ctx).missing = argText(ctx, 0);
        return 0;
    }
    // An error a handler threw: reported, and the page goes on, as in a browser.
    static duk_ret_t error(duk_context* ctx) {
        duk_size_t length = 0;
        // duk_safe_to_lstring turns any thrown value into text without throwing again.
        const char* text = duk_safe_to_lstring(ctx, 0, &length);
        // The error is recorded through fail and the run goes on; it does not stop the page unless
        // time or memory ran out.
        page(ctx).fail(std::string(text, length));
        return 0;
    }
};

namespace {

// The prelude compiled once per process: compiling it is most of what a
// page's engine costs to start, loading its bytecode a small part of that.
const std::string& preludeBytecode() {
    // The lambda runs once per process, and C++ guarantees the static is built once even if
    // threads race for it. It uses its own State with a 64 MB limit and no deadline.
    static const std::string bytecode = [] {
        State state;
        state.limit = 64 * 1024 * 1024;
        state.deadline = std::numeric_limits<double>::infinity();
        std::string out;
        duk_context* ctx = duk_create_heap(allocateBlock, reallocateBlock, releaseBlock, &state, engineFatal);
        if (!ctx) return out;
        // The filename must be on the stack before the compile call, which consumes it.
        duk_push_string(ctx, "prelude");
        // Compiled as eval, so running it yields the prelude's value; only a script function is
        // dumped. Any failure leaves the bytecode empty, and the constructor then refuses to
        // start.
        if (duk_pcompile_lstring_filename(ctx, DUK_COMPILE_EVAL, webPagePrelude, std::strlen(webPagePrelude)) == 0 &&
            duk_pcall(ctx, 0) == DUK_EXEC_SUCCESS && duk_is_ecmascript_function(ctx, -1)) {
            duk_dump_function(ctx);
            duk_size_t size = 0;
            auto* data = static_cast<const char*>(duk_get_buffer(ctx, -1, &size));
            if (data) out.assign(data, size);
        }
        // out already holds a copy of the dumped bytes, so the heap can go.
        duk_destroy_heap(ctx);
        return out;
    }();
    return bytecode;
}

// Run under duk_safe_call, so running out of the page's heap while the buffer is made is caught
// rather than fatal.
duk_ret_t loadPrelude(duk_context* ctx, void* udata) {
    const auto& bytecode = *static_cast<const std::string*>(udata);
    void* buffer = duk_push_fixed_buffer(ctx, bytecode.size());
    std::memcpy(buffer, bytecode.data(), bytecode.size());
    // Replaces the buffer on the stack with the prelude function.
    duk_load_function(ctx);
    return 1;
}

}  // namespace

WebPageScripts::WebPageScripts(WebDOM& dom, Host& host, WebScriptLimits limits)
    : dom_(dom), host_(host), state_(std::make_unique<State>()) {
    state_->owner = this;
    state_->limit = limits.memoryBytes;
    secondsPerRun_ = limits.secondsPerRun;
    const auto& prelude = preludeBytecode();
    // With no prelude there is no heap at all, and every entry point returns at once.
    state_->ctx = prelude.empty()
                      ? nullptr
                      : duk_create_heap(allocateBlock, reallocateBlock, releaseBlock, state_.get(), engineFatal);
    if (!state_->ctx) {
        stopped_ = "the page's scripts could not start";
        return;
    }
    auto* ctx = state_->ctx;
    // Each entry gives the name seen on the prelude's H object, the native, and its argument
    // count; the null entry ends the list.
    static const duk_function_list_entry natives[] = {
        {"tag", Natives::tag, 1},           {"attr", Natives::attr, 2},
        {"setAttr", Natives::setAttr, 3},   {"value", Natives::value, 1},
        {"setValue", Natives::setValue, 2}, {"text", Natives::text, 1},
        {"setText", Natives::setText, 2},   {"style", Natives::style, 2},
        {"setStyle", Natives::setStyle, 3}, {"parent", Natives::parent, 1},
        {"children", Natives::children, 1}, {"form", Natives::form, 1},
        {"query", Natives::query, 3},       {"submit", Natives::submit, 2},
        {"navigate", Natives::navigate, 2}, {"href", Natives::href, 0},
        {"timer", Natives::timer, 2},       {"missing", Natives::missing, 1},
        {"error", Natives::error, 1},       {"hooks", Natives::hooks, 0},
        {"kind", Natives::kind, 1},         {"create", Natives::create, 2},
        {"insert", Natives::insert, 3},     {"detach", Natives::detach, 1},
        {"nodes", Natives::nodes, 1},       {"markup", Natives::markup, 2},
        {"setMarkup", Natives::setMarkup, 2}, {"resolve", Natives::resolve, 1},
        {"request", Natives::request, 4},   {"formData", Natives::formData, 1},
        {nullptr, nullptr, 0}};
    // enter() clears the per-run flags, then the deadline is overridden to a fixed 30 s.
    enter();
    // The prelude is the bridge's own code: no page's bound applies to it.
    state_->deadline = cpuSeconds() + 30;
    // The stash goes first and stays at the bottom, so that after the call the control object sits
    // just above it.
    duk_push_heap_stash(ctx);
    bool ok = duk_safe_call(ctx, loadPrelude, const_cast<std::string*>(&prelude), 0, 1) == DUK_EXEC_SUCCESS;
    if (ok) {
        duk_push_object(ctx);
        duk_put_function_list(ctx, -1, natives);
        // The prelude is called with the natives object as its one argument and must return an
        // object.
        ok = duk_pcall(ctx, 1) == DUK_EXEC_SUCCESS && duk_is_object(ctx, -1);
    }
    if (!ok) {
        stopped_ = "the page's scripts could not start";
        // On failure the stack is emptied and stopped_ makes every later call a no-op.
        duk_set_top(ctx, 0);
        return;
    }
    // The stash is at -2 under the result; storing "control" there is what prepare reads.
    duk_put_prop_string(ctx, -2, "control");
    duk_pop(ctx);
}

WebPageScripts::~WebPageScripts() {
    if (state_->ctx) duk_destroy_heap(state_->ctx);
}

// Each run gets a fresh deadline, and the last run's memory refusal and missing name are cleared
// so they do not colour this run's error.
void WebPageScripts::enter() {
    state_->deadline = cpuSeconds() + secondsPerRun_;
    state_->refused = false;
    state_->missing.reset();
}

// The first stop wins and later errors are ignored. Time is checked before memory, so a run that
// did both reports its time. A plain page error sets only error_, and the page goes on.
void WebPageScripts::fail(const std::string& raw, bool pageError) {
    if (stopped_) return;
    if (zidedova_script_time_is_up(state_.get())) {
        stopped_ =
            "the page's script ran longer than " + foundation::generalText(secondsPerRun_) + " s and was stopped";
        error_ = stopped_;
    } else if (state_->refused) {
        // Whole megabytes by integer division: a 50 MB limit (52,428,800 bytes) reads "50 MB", and
        // 1.5 MB reads "1 MB".
        stopped_ = "the page's scripts needed more than " + std::to_string(state_->limit / (1024 * 1024)) +
                   " MB of memory and were stopped";
        error_ = stopped_;
    } else if (pageError) {
        error_ = described(raw, state_->missing);
    }
}

bool WebPageScripts::run(const std::string& source, const std::string& name) {
    // A stopped page runs nothing more and reports false.
    if (stopped_ || !state_->ctx) return false;
    auto* ctx = state_->ctx;
    enter();
    pushText(ctx, name);
    // Flags 0 compile it as a program, not eval, so it leaves no result that matters; the stack is
    // emptied after.
    bool ok = duk_pcompile_lstring_filename(ctx, 0, source.data(), source.size()) == 0;
    ok = ok && duk_pcall(ctx, 0) == DUK_EXEC_SUCCESS;
    if (!ok) {
        duk_size_t length = 0;
        const char* text = duk_safe_to_lstring(ctx, -1, &length);
        fail(std::string(text, length));
    }
    duk_set_top(ctx, 0);
    // What the script's promises settled runs now, within the same bound, as a browser runs it before anything else.
    if (!stopped_) {
        // fresh is false, so promise jobs share the script's deadline instead of getting a new
        // one; the returned value reflects only the script.
        prepare("jobs", false);
        finish(0);
    }
    return ok;
}

// prepare(method), the arguments pushed, then finish(count) calls control[method].
void WebPageScripts::prepare(const char* method, bool fresh) {
    auto* ctx = state_->ctx;
    // Only a fresh call restarts the deadline and flags.
    if (fresh) enter();
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, "control");
    duk_get_prop_string(ctx, -1, method);
    // After the swap, finish's duk_pcall_method finds the function with control as its this.
    duk_swap_top(ctx, -2);  // stash, function, control (this)
}

bool WebPageScripts::finish(int nargs) {
    auto* ctx = state_->ctx;
    // The call consumes the function, this and the arguments; the stash still below is cleared by
    // duk_set_top.
    bool ok = duk_pcall_method(ctx, nargs) == DUK_EXEC_SUCCESS;
    if (!ok) {
        duk_size_t length = 0;
        const char* text = duk_safe_to_lstring(ctx, -1, &length);
        fail(std::string(text, length));
    }
    duk_set_top(ctx, 0);
    return ok;
}

void WebPageScripts::documentEvent(const std::string& type) {
    if (stopped_ || !state_->ctx) return;
    // load goes to control.load; every other type is dispatched with 0, the node query and parent
    // treat as the document root.
    if (type == "load") {
        prepare("load");
        finish(0);
        return;
    }
    prepare("dispatch");
    pushText(state_->ctx, type);
    duk_push_int(state_->ctx, 0);
    finish(2);
}

void WebPageScripts::setReadyState(const std::string& stateName) {
    if (stopped_ || !state_->ctx) return;
    prepare("setReadyState");
    pushText(state_->ctx, stateName);
    finish(1);
}

void WebPageScripts::fireTimer(int id) {
    if (stopped_ || !state_->ctx) return;
    prepare("timer");
    duk_push_int(state_->ctx, id);
    finish(1);
}

void WebPageScripts::press(int element) {
    if (stopped_ || !state_->ctx) return;
    prepare("press");
    duk_push_int(state_->ctx, element);
    finish(1);
}

void WebPageScripts::typed(int element, bool last) {
    if (stopped_ || !state_->ctx) return;
    prepare("typed");
    duk_push_int(state_->ctx, element);
    duk_push_boolean(state_->ctx, last);
    finish(2);
}

void WebPageScripts::reply(int id, const Reply& reply) {
    // The id is erased first, so unknown or repeated ids are ignored, and an id is freed even when
    // the page has stopped.
    if (!state_->requests.erase(id) || stopped_ || !state_->ctx) return;
    auto* ctx = state_->ctx;
    enter();
    struct Call {
        int id;
        const Reply* reply;
    } call{id, &reply};
    // The body may be as large as the reply limit: it is pushed inside a
    // protected call, where running out of the heap is the page's failure.
    auto deliver = [](duk_context* ctx, void* udata) -> duk_ret_t {
        const auto& c = *static_cast<const Call*>(udata);
        duk_push_heap_stash(ctx);
        duk_get_prop_string(ctx, -1, "control");
        duk_get_prop_string(ctx, -1, "reply");
        duk_swap_top(ctx, -2);
        duk_push_int(ctx, c.id);
        duk_push_int(ctx, c.reply->status);
        pushPairs(ctx, c.reply->headers);
        pushText(ctx, c.reply->body);
        if (c.reply->failure)
            pushText(ctx, *c.reply->failure);
        else
            duk_push_null(ctx);
        // Not protected itself: anything thrown here unwinds to the duk_safe_call below.
        duk_call_method(ctx, 5);
        return 0;
    };
    // One value is kept on return, so on failure the error is at -1.
    if (duk_safe_call(ctx, deliver, &call, 0, 1) != DUK_EXEC_SUCCESS) {
        duk_size_t length = 0;
        const char* text = duk_safe_to_lstring(ctx, -1, &length);
        fail(std::string(text, length));
    }
    duk_set_top(ctx, 0);
}

std::optional<std::string> WebPageScripts::evaluate(const std::string& script) {
    // A stopped page reports its reason as the evaluation error; otherwise the error is cleared
    // before the run.
    evaluationError_ = stopped_;
    if (stopped_ || !state_->ctx) return std::nullopt;
    evaluationError_.reset();
    auto* ctx = state_->ctx;
    enter();
    duk_push_string(ctx, "evaluated");
    // Compiled as eval, so the value of the script's last expression comes back.
    bool ok = duk_pcompile_lstring_filename(ctx, DUK_COMPILE_EVAL, script.data(), script.size()) == 0;
    ok = ok && duk_pcall(ctx, 0) == DUK_EXEC_SUCCESS;
    std::optional<std::string> result;
    if (!ok) {
        duk_size_t length = 0;
        const char* text = duk_safe_to_lstring(ctx, -1, &length);
        evaluationError_ = std::string(text, length);
        // Passed as not a page error: a time-out or memory refusal still stops the page, but a
        // thrown error is only kept in evaluationError_.
        fail(*evaluationError_, false);
    } else if (!duk_is_null_or_undefined(ctx, -1)) {
        duk_size_t length = 0;
        const char* text = duk_safe_to_lstring(ctx, -1, &length);
        result = std::string(text, length);
    }
    duk_set_top(ctx, 0);
    return result;
}

}  // namespace zidedova::ui
