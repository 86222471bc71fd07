#include "tests/support/UIDriver.h"

#include "zidedova/platform/location/LocationManager.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/ImageLoader.h"
#include "zidedova/platform/ui/KeyboardManager.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Pasteboard.h"
#include "zidedova/platform/ui/ProgressHUD.h"

namespace zidedova::test {

using namespace ui;

void ManualWebEngine::load(WebView& web, const URLRequest& request) {
    web_ = web.weak_from_this();
    requests_.push_back(request);
    hop(request.url, false);
}

bool ManualWebEngine::hop(const std::string& url, bool isRedirect) {
    auto web = std::static_pointer_cast<WebView>(web_.lock());
    if (!web) return false;
    auto started = std::make_shared<bool>(false);
    NavigationAction action{URLRequest{url}, NavigationType::other, isRedirect};
    // The engine lives as long as its web view, which is what calls back.
    web->beginNavigationHop(action, [this, started](std::shared_ptr<WebNavigation> nav) {
        current_ = nav;
        *started = nav != nullptr;
    });
    return *started;
}

bool ManualWebEngine::navigate(const std::string& url) { return hop(url, false); }

bool ManualWebEngine::redirect(const std::string& url) { return hop(url, true); }

void ManualWebEngine::finish() {
    auto web = std::static_pointer_cast<WebView>(web_.lock());
    if (!web || !current_) return;
    auto nav = current_;
    web->commitNavigation(*nav);
    web->finishNavigation(*nav);
}

void ManualWebEngine::failProvisional(const std::string& message) {
    auto web = std::static_pointer_cast<WebView>(web_.lock());
    if (!web || !current_) return;
    web->failProvisionalNavigation(*current_, WebError{"Test", -1, message});
}

void UIDriver::resetToolkit() {
    if (auto* responder = Responder::currentFirstResponder()) responder->forceResignFirstResponder();
    Application::shared().reset();
    Pasteboard::general().reset();
    ProgressHUD::reset();
    KeyboardManager::shared().reset();
    ImageLoader::shared().clearCache();
    ImageLoader::shared().setFetcher({});
    location::LocationManager::setProvider(nullptr);
}

UIDriver::UIDriver() { resetToolkit(); }

UIDriver::~UIDriver() {
    pump_.drain();
    resetToolkit();
}

std::shared_ptr<Window> UIDriver::show(std::shared_ptr<ViewController> root) {
    auto window = std::make_shared<Window>();
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    drain();
    return window;
}

std::shared_ptr<Window> UIDriver::window() const {
    if (auto key = Application::shared().keyWindow()) return key;
    auto& windows = Application::shared().windows();
    return windows.empty() ? nullptr : windows.front();
}

bool UIDriver::isReachable(const View& view) {
    for (const View* v = &view; v; v = v->superview().get()) {
        if (v->isHidden() || v->alpha() < 0.01 || !v->isUserInteractionEnabled()) return false;
    }
    return true;
}

bool UIDriver::tap(const std::shared_ptr<Control>& control) {
    if (!control || !control->isEnabled() || !isReachable(*control)) return false;
    control->sendActions(ControlEvent::touchUpInside);
    drain();
    return true;
}

bool UIDriver::tapGesture(const std::shared_ptr<View>& view) {
    if (!view || !isReachable(*view)) return false;
    bool any = false;
    auto recognizers = view->gestureRecognizers();
    for (auto& r : recognizers) {
        if (std::dynamic_pointer_cast<TapGestureRecognizer>(r) && r->recognize()) any = true;
    }
    drain();
    return any;
}

bool UIDriver::touch(const std::shared_ptr<View>& view, Point point) {
    if (!view) return false;
    auto hit = view->hitTest(point);
    if (!hit) return false;
    TouchSet touches{Touch(hit, view->convertToWindow(point))};
    hit->touchesBegan(touches, Event{});
    hit->touchesEnded(touches, Event{});
    drain();
    return true;
}

bool UIDriver::tapRow(TableView& table, IndexPath ip) {
    if (!table.allowsSelection() || !table.cellForRow(ip)) return false;
    auto delegate = table.delegate();
    std::optional<IndexPath> target = ip;
    if (delegate) target = delegate->willSelectRowAt(table, ip);
    if (!target) return false;
    table.selectRow(*target);
    if (delegate) delegate->didSelectRowAt(table, *target);
    drain();
    return true;
}

bool UIDriver::tapItem(CollectionView& collection, IndexPath ip) {
    if (!collection.cellForItem(ip)) return false;
    collection.selectItem(ip);
    if (auto d = collection.delegate()) d->didSelectItemAt(collection, ip);
    drain();
    return true;
}

bool UIDriver::deleteRow(TableView& table, IndexPath ip) {
    auto ds = table.dataSource();
    if (!ds || !table.cellForRow(ip) || !ds->canEditRowAt(table, ip)) return false;
    auto style = TableViewCell::EditingStyle::delete_;
    if (auto d = table.delegate()) style = d->editingStyleForRowAt(table, ip);
    if (style != TableViewCell::EditingStyle::delete_) return false;
    ds->commitEditingStyle(table, style, ip);
    drain();
    return true;
}

void UIDriver::prefetchRows(TableView& table, const std::vector<IndexPath>& indexPaths) {
    if (auto p = table.prefetchDataSource()) p->prefetchRowsAt(table, indexPaths);
    drain();
}

int UIDriver::type(const std::shared_ptr<TextField>& field, const std::string& text) {
    if (!field) return 0;
    if (!field->isEditing() && !field->becomeFirstResponder()) return 0;
    int accepted = 0;
    for (auto& c : characters(text)) {
        if (field->insertText(c)) ++accepted;
        drain();
    }
    return accepted;
}

bool UIDriver::paste(const std::shared_ptr<TextField>& field, const std::string& text) {
    if (!field) return false;
    if (!field->isEditing() && !field->becomeFirstResponder()) return false;
    bool ok = field->insertText(text);
    drain();
    return ok;
}

int UIDriver::deleteBackward(const std::shared_ptr<TextField>& field, int times) {
    if (!field) return 0;
    if (!field->isEditing() && !field->becomeFirstResponder()) return 0;
    int done = 0;
    for (int i = 0; i < times; ++i) {
        if (field->deleteBackward()) ++done;
        drain();
    }
    return done;
}

void UIDriver::select(const std::shared_ptr<TextField>& field, int64_t start, int64_t length) {
    if (!field) return;
    if (!field->isEditing()) field->becomeFirstResponder();
    field->setSelectedTextRange(TextRange{start, start + length});
}

void UIDriver::endEditing(const std::shared_ptr<View>& view) {
    if (view) view->endEditing(true);
    drain();
}

std::shared_ptr<ViewController> UIDriver::topViewController() const {
    auto w = window();
    if (!w || !w->rootViewController()) return nullptr;
    auto top = w->rootViewController();
    while (auto next = top->presentedViewController()) top = next;
    return top;
}

std::vector<std::string> UIDriver::alertActionTitles() const {
    std::vector<std::string> titles;
    if (auto a = alert()) {
        for (auto& action : a->actions()) titles.push_back(action->title().value_or(""));
    }
    return titles;
}

bool UIDriver::answerAlert(size_t index, const std::vector<std::string>& texts) {
    auto a = alert();
    if (!a) return false;
    auto& fields = a->textFields();
    for (size_t i = 0; i < texts.size() && i < fields.size(); ++i) {
        auto& field = fields[i];
        field->becomeFirstResponder();
        field->setSelectedTextRange(TextRange{0, field->endOfDocument()});
        field->insertText(texts[i]);
    }
    bool ok = a->tapAction(index);
    drain();
    return ok;
}

std::vector<std::shared_ptr<TableViewCell>> UIDriver::cells(TableView& table) {
    table.layoutIfNeeded();
    return table.visibleCells();
}

namespace {
void lastLabelText(const View& view, std::optional<std::string>& out) {
    if (auto* label = dynamic_cast<const Label*>(&view)) {
        if (label->text()) out = label->text();
    }
    for (auto& child : view.subviews()) lastLabelText(*child, out);
}
}  // namespace

std::vector<std::string> UIDriver::toasts() const {
    std::vector<std::string> out;
    auto& windows = Application::shared().windows();
    if (windows.empty()) return out;
    for (auto& view : windows.front()->subviews()) {
        if (view->owningViewController()) continue;
        std::optional<std::string> text;
        lastLabelText(*view, text);
        if (text) out.push_back(*text);
    }
    return out;
}

std::optional<std::string> UIDriver::lastToast() const {
    auto all = toasts();
    if (all.empty()) return std::nullopt;
    return all.back();
}

bool UIDriver::progressVisible() const { return ProgressHUD::isVisible(); }

std::optional<std::string> UIDriver::pasteboard() const { return Pasteboard::general().string(); }

const std::vector<std::string>& UIDriver::openedURLs() const { return Application::shared().openedURLs(); }

}  // namespace zidedova::test
