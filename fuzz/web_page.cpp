// Pages with scripts: the HTML reader, the element tree's queries and form
// data, and the script bridge running the page's scripts, events, timers,
// replies to its requests, a person's typing and presses against it, within
// tight bounds.
#include <cstdlib>
#include <map>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "zidedova/platform/web/WebDOM.h"
#include "zidedova/platform/web/WebPageScripts.h"

using namespace zidedova;
using namespace zidedova::ui;

namespace {

// Counts navigations and form submits, and keeps the timers and requests the page asks for so the
// driver can replay them. It aborts on a delay outside 0 to 3600 seconds or a request leaving the
// page's origin.
class RecordingHost : public WebPageScripts::Host {
public:
    std::map<int, double> timers;
    size_t calls = 0;
    std::string pageURL() const override { return "https://acs.example/3ds/start?x=1#top"; }
    void navigate(const std::string&, bool) override { ++calls; }
    void submitForm(int, std::optional<int>) override { ++calls; }
    void setTimer(int id, double seconds) override {
        // Written as a negated range so that NaN aborts too, since every comparison with NaN is
        // false.
        if (!(seconds >= 0 && seconds <= 3600)) std::abort();
        timers[id] = seconds;
    }
    // Checked before it gets here: the page's own origin only.
    std::vector<int> requests;
    void request(int id, const std::string&, const std::string& url,
                 const std::vector<std::pair<std::string, std::string>>&, const std::string&) override {
        // rfind from position 0 only matches at the start, making this a prefix test.
        if (url.rfind("https://acs.example/", 0) != 0) std::abort();
        requests.push_back(id);
    }
};

// Every form entry must point at a form element, except a final entry with element -1 that holds
// the fields outside any form. Every input must be an element, and form data is built for each
// entry, including the -1 one.
void checkDocument(const WebDOM& dom) {
    auto doc = dom.viewDocument();
    for (const auto& form : doc.forms) {
        // The fields outside every form come last, with no form behind them.
        if (!dom.isElement(form.element, "form") && (form.element != -1 || &form != &doc.forms.back())) std::abort();
        for (const auto& input : form.inputs)
            if (!dom.isElement(input.element)) std::abort();
        (void)dom.formData(form.element, std::nullopt);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    bool scripting = input.byte() % 2 == 0;
    auto html = input.text();
    auto selector = input.text();
    auto typed = input.text();
    auto script = input.text();

    auto dom = WebDOM::parse(html, scripting);
    // The tree may hold at most one node more than maximumNodes.
    if (dom.size() > WebDOM::maximumNodes + 1) std::abort();
    bool supported = true;
    (void)dom.select(selector, 0, supported);
    checkDocument(dom);
    if (!scripting) return 0;

    RecordingHost host;
    WebPageScripts scripts(dom, host, WebScriptLimits{0.05, 4 * 1024 * 1024});
    for (int element : dom.byTag("script")) {
        // Each script can read only the nodes whose index is at most its own element's index plus
        // one.
        dom.setReadLimit(static_cast<size_t>(element) + 1);
        scripts.run(dom.textContent(element), "script");
    }
    // static_cast<size_t>(-1) is the largest size_t, which lifts the read limit for the events and
    // scripts that follow.
    dom.setReadLimit(static_cast<size_t>(-1));
    scripts.documentEvent("DOMContentLoaded");
    scripts.setReadyState("complete");
    scripts.documentEvent("load");
    // There are at most three rounds. Each moves out the pending timers and requests first, so
    // anything that callbacks add lands in the next round instead of the container being walked.
    // The clear leaves the moved-from containers certainly empty.
    for (int round = 0; round < 3 && (!host.timers.empty() || !host.requests.empty()); ++round) {
        auto due = std::move(host.timers);
        host.timers.clear();
        for (auto& [id, seconds] : due) scripts.fireTimer(id);
        auto asked = std::move(host.requests);
        host.requests.clear();
        for (int id : asked)
            scripts.reply(id, WebPageScripts::Reply{200, {{"Content-Type", "application/json"}}, typed, {}});
    }
    // The break means only the first input element gets the typed text and the typed event.
    for (int element : dom.byTag("input")) {
        dom.setValue(element, typed);
        scripts.typed(element, true);
        break;
    }
    for (int element : dom.byTag("button")) scripts.press(element);
    (void)scripts.evaluate(script);
    // Checked again because scripts, events and presses may have changed the tree.
    checkDocument(dom);
    return 0;
}
