/*
 * Builds the script world a page's code runs in, as one function written in the script language
 * itself. It wraps node ids in cached element, text and document objects, and routes events
 * through a dispatcher that skips types no handler wants. It also supplies timers, a promise job
 * queue, and fetch and XMLHttpRequest, with requests matched to their answers by number. One id
 * convention holds throughout: 0 is the document, -2 the window, and any other negative id is no
 * node. The returned control object is the way in from outside; its event, timer, press, typing
 * and reply calls end by running the promise jobs they settled.
 */
#pragma once
// The page's script world, written in the script language itself over the
// host's small native object H (node ids, attributes, values, navigation,
// timers, requests). Evaluated once per page; it returns the control object
// the web view calls for events, timers, replies and a person's presses.
// Page scripts never see H nor the control object.

namespace zidedova::ui {

// The raw-string delimiter `js` lets the script contain `)"` freely; only `)js"` would end it
// early. As an inline constexpr variable it has one definition however many files include the
// header. Wrappers are cached per id, so one node always yields the same object, which is what
// comparisons with `===`, removeEventListener and the per-element style object rely on. A
// setInterval callback registers itself again before running, so clearInterval called inside it
// removes the new entry.
inline constexpr const char* webPagePrelude = R"js((function (H) {
'use strict';
var global = new Function('return this')();
var reflectSet = Reflect.set;  // a page may replace Reflect
var wrappers = {};
var listeners = {};
var compiled = {};
var timers = {};
var nextTimer = 1;
var readyState = 'loading';
// Event types some handler may want: a listener, an on… property or an on…
// attribute. An event no handler wants is not dispatched at all, so that a
// person's typing costs nothing on a page that does not listen.
var wanted = {};
H.hooks().forEach(function (type) { wanted[type] = true; });
function onName(k) { return typeof k === 'string' && k.length > 2 && k.slice(0, 2) === 'on'; }
var WINDOW = -2, DOCUMENT = 0;

function ignoredName(k) {
    return typeof k !== 'string' || /^(on|__|\d)/.test(k) || k === 'toJSON' || k === 'then' ||
        k === 'constructor' || k === 'length' || k === 'nodeType';
}
// Property lookups that find nothing are remembered: if the script then
// fails, the failure names what the page needed.
function guard(target, owner, named) {
    return new Proxy(target, {
        get: function (t, k) {
            if (k in t) return t[k];
            if (named && typeof k === 'string') {
                var found = named(k);
                if (found) return found;
            }
            if (!ignoredName(k)) H.missing(owner() + '.' + k);
            return undefined;
        },
        set: function (t, k, v) {
            if (onName(k)) wanted[k.slice(2)] = true;
            return reflectSet(t, k, v);
        }
    });
}

function list(ids) {
    var out = [];
    for (var i = 0; i < ids.length; i++) out.push(el(ids[i]));
    out.item = function (i) { return this[i] || null; };
    out.namedItem = function (n) {
        for (var i = 0; i < this.length; i++)
            if (this[i].id === n || this[i].name === n) return this[i];
        return null;
    };
    return out;
}
function namedList(ids) {
    var out = list(ids);
    for (var i = 0; i < out.length; i++) {
        var n = out[i].getAttribute('name'), d = out[i].getAttribute('id');
        if (n && !(n in out)) out[n] = out[i];
        if (d && !(d in out)) out[d] = out[i];
    }
    return out;
}

function el(id) {
    if (id === null || id === undefined || id < 0) return null;
    if (id === DOCUMENT) return document;
    if (!wrappers[id]) {
        var kind = H.kind(id);
        if (kind !== 1 && kind !== 3) return null;
        var target = Object.create(kind === 3 ? TextNode : Element);
        Object.defineProperty(target, '__id', { value: id });
        var tag = kind === 3 ? '#text' : H.tag(id);
        wrappers[id] = guard(target, function () { return tag; },
            tag === 'form' ? function (k) {
                var found = H.query('formNamed', k, id);
                return found.length ? el(found[0]) : undefined;
            } : null);
    }
    return wrappers[id];
}
function idOf(x) {
    if (x === document) return DOCUMENT;
    if (x === global) return WINDOW;
    return x && typeof x.__id === 'number' ? x.__id : -1;
}

function attr(name) {
    return {
        get: function () { var v = H.attr(this.__id, name); return v === null ? '' : v; },
        set: function (v) { H.setAttr(this.__id, name, String(v)); },
        enumerable: true, configurable: true
    };
}
function flag(name) {
    return {
        get: function () { return H.attr(this.__id, name) !== null; },
        set: function (v) { H.setAttr(this.__id, name, v ? '' : null); },
        enumerable: true, configurable: true
    };
}

// Markup in place of what is below `id`; its on… attributes are wanted from now on.
function setMarkup(id, html) {
    H.setMarkup(id, html).forEach(function (type) { wanted[type] = true; });
}
function numberAttr(name, none) {
    return {
        get: function () { var v = parseInt(H.attr(this.__id, name), 10); return isNaN(v) ? none : v; },
        set: function (v) { H.setAttr(this.__id, name, String(Math.floor(Number(v)))); },
        enumerable: true, configurable: true
    };
}

// What elements and texts share: their place in the tree.
var Node = {};
function siblingOf(id, step, elementsOnly) {
    var p = H.parent(id);
    if (p < 0) return null;
    var all = elementsOnly ? H.children(p) : H.nodes(p);
    for (var i = 0; i < all.length; i++) if (all[i] === id) return el(all[i + step]);
    return null;
}
function nodeId(x) {
    if (typeof x === 'string') return H.create('text', x);
    var id = idOf(x);
    if (id <= 0) throw new TypeError('the argument is not a node');
    return id;
}
function insertNode(parent, child, before) {
    var why = H.insert(parent, child, before);
    if (why !== null) throw new Error('HierarchyRequestError: ' + why);
}
Object.defineProperties(Node, {
    parentNode: { get: function () { return el(H.parent(this.__id)); } },
    parentElement: { get: function () { var p = H.parent(this.__id); return p > 0 ? el(p) : null; } },
    childNodes: { get: function () { return list(H.nodes(this.__id)); } },
    firstChild: { get: function () { return el(H.nodes(this.__id)[0]); } },
    lastChild: { get: function () { var all = H.nodes(this.__id); return el(all[all.length - 1]); } },
    nextSibling: { get: function () { return siblingOf(this.__id, 1, false); } },
    previousSibling: { get: function () { return siblingOf(this.__id, -1, false); } },
    nextElementSibling: { get: function () { return siblingOf(this.__id, 1, true); } },
    previousElementSibling: { get: function () { return siblingOf(this.__id, -1, true); } },
    isConnected: {
        get: function () { var p = this.__id; while (p > 0) p = H.parent(p); return p === DOCUMENT; }
    },
    ownerDocument: { get: function () { return document; } }
});
Node.appendChild = function (c) { insertNode(this.__id, nodeId(c), -1); return c; };
Node.insertBefore = function (c, ref) {
    var before = ref === null || ref === undefined ? -1 : idOf(ref);
    if (ref !== null && ref !== undefined && before <= 0) throw new TypeError('the argument is not a node');
    insertNode(this.__id, nodeId(c), before);
    return c;
};
Node.removeChild = function (c) {
    var id = nodeId(c);
    if (H.parent(id) !== this.__id) throw new Error('NotFoundError: the node is not a child of this node');
    H.detach(id);
    return c;
};
Node.replaceChild = function (n, old) {
    this.insertBefore(n, old);
    return this.removeChild(old);
};
Node.remove = function () { H.detach(this.__id); };
Node.append = function () { for (var i = 0; i < arguments.length; i++) insertNode(this.__id, nodeId(arguments[i]), -1); };
Node.prepend = function () {
    var first = H.nodes(this.__id)[0];
    for (var i = 0; i < arguments.length; i++) insertNode(this.__id, nodeId(arguments[i]), first === undefined ? -1 : first);
};
Node.hasChildNodes = function () { return H.nodes(this.__id).length > 0; };
Node.contains = function (n) {
    var id = idOf(n);
    while (id > 0 && id !== this.__id) id = H.parent(id);
    return id === this.__id;
};
Node.addEventListener = function (t, f) { listen(this.__id, t, f); };
Node.removeEventListener = function (t, f) { unlisten(this.__id, t, f); };

var TextNode = Object.create(Node);
Object.defineProperties(TextNode, {
    nodeType: { value: 3 },
    nodeName: { value: '#text' },
    data: { get: function () { return H.text(this.__id); }, set: function (v) { H.setText(this.__id, String(v)); } },
    nodeValue: { get: function () { return H.text(this.__id); }, set: function (v) { H.setText(this.__id, String(v)); } },
    textContent: { get: function () { return H.text(this.__id); }, set: function (v) { H.setText(this.__id, String(v)); } },
    length: { get: function () { return H.text(this.__id).length; } }
});
TextNode.toString = function () { return '[object Text]'; };

function ClassList(id) { Object.defineProperty(this, 'owner', { value: id }); }
function classTokens(id) {
    var c = H.attr(id, 'class');
    return c ? c.split(/\s+/).filter(function (x) { return x.length > 0; }) : [];
}
function setClassTokens(id, all) { H.setAttr(id, 'class', all.join(' ')); }
ClassList.prototype.contains = function (c) { return classTokens(this.owner).indexOf(String(c)) >= 0; };
ClassList.prototype.add = function () {
    var all = classTokens(this.owner);
    for (var i = 0; i < arguments.length; i++) if (all.indexOf(String(arguments[i])) < 0) all.push(String(arguments[i]));
    setClassTokens(this.owner, all);
};
ClassList.prototype.remove = function () {
    var gone = Array.prototype.map.call(arguments, String);
    setClassTokens(this.owner, classTokens(this.owner).filter(function (c) { return gone.indexOf(c) < 0; }));
};
ClassList.prototype.toggle = function (c, force) {
    var has = this.contains(c), want = force === undefined ? !has : !!force;
    if (want && !has) this.add(c);
    if (!want && has) this.remove(c);
    return want;
};
ClassList.prototype.replace = function (a, b) {
    if (!this.contains(a)) return false;
    setClassTokens(this.owner, classTokens(this.owner).map(function (c) { return c === String(a) ? String(b) : c; }));
    return true;
};
ClassList.prototype.item = function (i) { var all = classTokens(this.owner); return i < all.length ? all[i] : null; };
ClassList.prototype.toString = function () { return classTokens(this.owner).join(' '); };
Object.defineProperty(ClassList.prototype, 'length', { get: function () { return classTokens(this.owner).length; } });
Object.defineProperty(ClassList.prototype, 'value', { get: function () { return this.toString(); } });

function dataName(k) { return 'data-' + String(k).replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }); }

var Element = Object.create(Node);
Object.defineProperties(Element, {
    id: attr('id'), name: attr('name'), className: attr('class'), action: attr('action'),
    method: attr('method'), href: attr('href'), src: attr('src'), placeholder: attr('placeholder'),
    disabled: flag('disabled'), checked: flag('checked'), readOnly: flag('readonly'), hidden: flag('hidden'),
    required: flag('required'), selected: flag('selected'), multiple: flag('multiple'), autofocus: flag('autofocus'),
    noValidate: flag('novalidate'), autocomplete: attr('autocomplete'), inputMode: attr('inputmode'),
    pattern: attr('pattern'), title: attr('title'), htmlFor: attr('for'), lang: attr('lang'), dir: attr('dir'),
    alt: attr('alt'), target: attr('target'), rel: attr('rel'), enctype: attr('enctype'), role: attr('role'),
    maxLength: numberAttr('maxlength', -1), minLength: numberAttr('minlength', -1), size: numberAttr('size', 20),
    tabIndex: numberAttr('tabindex', 0),
    classList: { get: function () { return new ClassList(this.__id); } },
    dataset: {
        get: function () {
            var id = this.__id;
            return new Proxy({}, {
                get: function (t, k) { return typeof k === 'string' ? (H.attr(id, dataName(k)) === null ? undefined : H.attr(id, dataName(k))) : undefined; },
                set: function (t, k, v) { if (typeof k === 'string') H.setAttr(id, dataName(k), String(v)); return true; }
            });
        }
    },
    type: {
        get: function () {
            var t = H.attr(this.__id, 'type'), tag = H.tag(this.__id);
            if (tag === 'button') return t ? t.toLowerCase() : 'submit';
            if (tag === 'input') return t ? t.toLowerCase() : 'text';
            return t === null ? '' : t;
        },
        set: function (v) { H.setAttr(this.__id, 'type', String(v)); }
    },
    value: {
        get: function () { return H.value(this.__id); },
        set: function (v) { H.setValue(this.__id, v === null || v === undefined ? '' : String(v)); }
    },
    tagName: { get: function () { return H.tag(this.__id).toUpperCase(); } },
    nodeName: { get: function () { return H.tag(this.__id).toUpperCase(); } },
    nodeType: { value: 1 },
    textContent: {
        get: function () { return H.text(this.__id); },
        set: function (v) { H.setText(this.__id, String(v)); }
    },
    innerText: {
        get: function () { return H.text(this.__id); },
        set: function (v) { H.setText(this.__id, String(v)); }
    },
    innerHTML: {
        get: function () { return H.markup(this.__id, false); },
        set: function (v) { setMarkup(this.__id, String(v)); }
    },
    outerHTML: { get: function () { return H.markup(this.__id, true); } },
    form: { get: function () { return el(H.form(this.__id)); } },
    elements: { get: function () { return namedList(H.query('formElements', '', this.__id)); } },
    length: { get: function () { return H.tag(this.__id) === 'form' ? H.query('formElements', '', this.__id).length : undefined; } },
    children: { get: function () { return list(H.children(this.__id)); } },
    firstElementChild: { get: function () { return el(H.children(this.__id)[0]); } },
    lastElementChild: { get: function () { var all = H.children(this.__id); return el(all[all.length - 1]); } },
    childElementCount: { get: function () { return H.children(this.__id).length; } },
    style: {
        get: function () {
            var id = this.__id;
            if (!this.__style) {
                // Every declaration lives in the element's style attribute, as in a browser.
                var style = new Proxy({}, {
                    get: function (t, k) { return k in t || typeof k !== 'string' ? t[k] : H.style(id, k); },
                    set: function (t, k, v) {
                        if (typeof k === 'string') H.setStyle(id, k, String(v));
                        return true;
                    }
                });
                Object.defineProperty(this, '__style', { value: style });
            }
            return this.__style;
        }
    }
});
Element.getAttribute = function (n) { return H.attr(this.__id, String(n).toLowerCase()); };
Element.setAttribute = function (n, v) {
    n = String(n).toLowerCase();
    if (onName(n)) wanted[n.slice(2)] = true;
    H.setAttr(this.__id, n, String(v));
};
Element.removeAttribute = function (n) { H.setAttr(this.__id, String(n).toLowerCase(), null); };
Element.hasAttribute = function (n) { return H.attr(this.__id, String(n).toLowerCase()) !== null; };
Element.getElementsByTagName = function (t) { return list(H.query('tag', String(t), this.__id)); };
Element.getElementsByClassName = function (c) { return list(H.query('class', String(c), this.__id)); };
Element.querySelector = function (s) { return el(select(String(s), this.__id)[0]); };
Element.querySelectorAll = function (s) { return list(select(String(s), this.__id)); };
Element.insertAdjacentHTML = function (where, html) {
    var fragment = H.create('fragment', '');
    setMarkup(fragment, String(html));
    var parent = H.parent(this.__id);
    switch (String(where).toLowerCase()) {
        case 'beforebegin': if (parent >= 0) insertNode(parent, fragment, this.__id); break;
        case 'afterbegin': var first = H.nodes(this.__id)[0]; insertNode(this.__id, fragment, first === undefined ? -1 : first); break;
        case 'beforeend': insertNode(this.__id, fragment, -1); break;
        case 'afterend':
            if (parent >= 0) { var next = siblingOf(this.__id, 1, false); insertNode(parent, fragment, next ? idOf(next) : -1); }
            break;
        default: throw new SyntaxError('insertAdjacentHTML: ' + where);
    }
};
Element.focus = Element.blur = Element.select = function () {};
Element.submit = function () { if (H.tag(this.__id) === 'form') H.submit(this.__id, -1); };
Element.requestSubmit = function (submitter) { if (H.tag(this.__id) === 'form') requestSubmit(this.__id, idOf(submitter)); };
Element.reset = function () {};
Element.click = function () { press(this.__id); };
Element.toString = function () { return '[object HTML' + H.tag(this.__id) + 'Element]'; };

function select(s, root) {
    var found = H.query('select', s, root);
    if (found === null) { H.missing('querySelector("' + s + '")'); throw new TypeError('unsupported selector: ' + s); }
    return found;
}

function listen(id, type, f) {
    if (typeof f !== 'function' && !(f && typeof f.handleEvent === 'function')) return;
    var key = id + ' ' + type;
    wanted[type] = true;
    (listeners[key] = listeners[key] || []).push(f);
}
function unlisten(id, type, f) {
    var all = listeners[id + ' ' + type] || [];
    for (var i = 0; i < all.length; i++) if (all[i] === f) { all.splice(i, 1); return; }
}

// The handler of an on… property, or of the on… attribute compiled once.
function propertyHandler(id, type) {
    var target = id === WINDOW ? global : el(id);
    var h = target['on' + type];
    if (typeof h === 'function') return h;
    if (id === WINDOW && type === 'load') {
        var body = H.query('first', 'body', DOCUMENT)[0];
        if (body !== undefined) return propertyHandler(body, 'load');
        return null;
    }
    if (id < 0 || id === DOCUMENT) return null;
    var code = H.attr(id, 'on' + type);
    if (code === null) return null;
    var key = id + ' ' + type + ' ' + code;
    if (!(key in compiled)) compiled[key] = new Function('event', code);
    return compiled[key];
}

function Event(type, target) {
    this.type = type;
    this.target = target;
    this.currentTarget = target;
    this.defaultPrevented = false;
    this.bubbles = true;
    this.cancelable = true;
    this.stopped = false;
}
Event.prototype.preventDefault = function () { this.defaultPrevented = true; };
Event.prototype.stopPropagation = function () { this.stopped = true; };
Event.prototype.stopImmediatePropagation = function () { this.stopped = true; };

function invoke(f, thisObject, event) {
    try {
        var r = typeof f === 'function' ? f.call(thisObject, event) : f.handleEvent(event);
        if (r === false) event.preventDefault();
    } catch (e) {
        H.error(e);
    }
}

// Dispatches along the target and its ancestors up to the window; true unless prevented.
// `given`: an event the page made and dispatches itself.
function dispatch(type, id, bubbles, given) {
    // The window is no wrapper: its on… properties are looked at here.
    if (!wanted[type] && typeof global['on' + type] !== 'function') return !(given && given.defaultPrevented);
    var path = [id];
    if (id > 0 && bubbles) {
        for (var p = H.parent(id); p > 0; p = H.parent(p)) path.push(p);
        path.push(DOCUMENT);
    }
    if (bubbles || id === DOCUMENT) path.push(WINDOW);
    var event = given || new Event(type, id === WINDOW ? global : el(id));
    if (given) event.target = id === WINDOW ? global : el(id);
    for (var i = 0; i < path.length && !event.stopped; i++) {
        var node = path[i], thisObject = node === WINDOW ? global : el(node);
        event.currentTarget = thisObject;
        var h = propertyHandler(node, type);
        if (h) invoke(h, thisObject, event);
        var all = (listeners[node + ' ' + type] || []).slice();
        for (var k = 0; k < all.length; k++) invoke(all[k], thisObject, event);
    }
    return !event.defaultPrevented;
}

// Events a page makes: new Event(type, {bubbles, cancelable}), new CustomEvent(type, {detail}).
function PageEvent(type, init) {
    if (arguments.length < 1) throw new TypeError('an event needs a type');
    init = init || {};
    Event.call(this, String(type), null);
    this.bubbles = !!init.bubbles;
    this.cancelable = !!init.cancelable;
    this.detail = init.detail === undefined ? null : init.detail;
}
PageEvent.prototype = Event.prototype;
function dispatchGiven(id, event) {
    if (!(event instanceof Event)) throw new TypeError('dispatchEvent needs an event');
    return dispatch(event.type, id, event.bubbles && id !== WINDOW, event);
}
Node.dispatchEvent = function (event) { return dispatchGiven(this.__id, event); };

function requestSubmit(form, submitter) {
    if (dispatch('submit', form, true)) H.submit(form, submitter);
}
function press(id) {
    if (H.attr(id, 'disabled') !== null) return;
    if (!dispatch('click', id, true)) return;
    var tag = H.tag(id), type = (H.attr(id, 'type') || (tag === 'button' ? 'submit' : '')).toLowerCase();
    var form = H.form(id);
    if ((tag === 'button' || tag === 'input') && (type === 'submit' || type === 'image') && form >= 0)
        requestSubmit(form, id);
}

var documentTarget = {
    getElementById: function (i) { var f = H.query('id', String(i), DOCUMENT); return el(f[0]); },
    getElementsByName: function (n) { return list(H.query('name', String(n), DOCUMENT)); },
    getElementsByTagName: function (t) { return list(H.query('tag', String(t), DOCUMENT)); },
    getElementsByClassName: function (c) { return list(H.query('class', String(c), DOCUMENT)); },
    querySelector: function (s) { return el(select(String(s), DOCUMENT)[0]); },
    querySelectorAll: function (s) { return list(select(String(s), DOCUMENT)); },
    addEventListener: function (t, f) { listen(DOCUMENT, t, f); },
    removeEventListener: function (t, f) { unlisten(DOCUMENT, t, f); },
    createElement: function (t) {
        t = String(t);
        if (!/^[A-Za-z][A-Za-z0-9-]*$/.test(t)) throw new Error('InvalidCharacterError: ' + t);
        return el(H.create('element', t));
    },
    createTextNode: function (t) { return el(H.create('text', String(t))); },
    createDocumentFragment: function () { return el(H.create('fragment', '')); },
    dispatchEvent: function (event) { return dispatchGiven(DOCUMENT, event); },
    nodeType: 9,
    referrer: '',
    cookie: ''
};
Object.defineProperties(documentTarget, {
    forms: { get: function () { return namedList(H.query('tag', 'form', DOCUMENT)); }, enumerable: true },
    body: { get: function () { return el(H.query('first', 'body', DOCUMENT)[0]); }, enumerable: true },
    head: { get: function () { return el(H.query('first', 'head', DOCUMENT)[0]); }, enumerable: true },
    documentElement: { get: function () { return el(H.query('first', 'html', DOCUMENT)[0]); }, enumerable: true },
    title: {
        get: function () { var t = H.query('first', 'title', DOCUMENT)[0]; return t === undefined ? '' : H.text(t); },
        set: function (v) { var t = H.query('first', 'title', DOCUMENT)[0]; if (t !== undefined) H.setText(t, String(v)); },
        enumerable: true
    },
    readyState: { get: function () { return readyState; }, enumerable: true },
    URL: { get: function () { return H.href(); }, enumerable: true },
    location: { get: function () { return location; }, set: function (v) { go(v, false); }, enumerable: true },
    defaultView: { get: function () { return global; }, enumerable: true }
});
var document = guard(documentTarget, function () { return 'document'; }, function (k) {
    var found = H.query('formNamed', k, DOCUMENT);
    return found.length ? el(found[0]) : undefined;
});

// A move to another part of the same page ("#top") loads nothing, as in a
// browser: the address keeps the new fragment, which only scripts read.
var fragment = null;
function withoutFragment(u) { var cut = u.indexOf('#'); return cut < 0 ? u : u.slice(0, cut); }
function currentHref() { return fragment === null ? H.href() : withoutFragment(H.href()) + fragment; }
function go(u, replace) {
    u = String(u);
    var target = H.resolve(u), hash = target.indexOf('#');
    // The page's own address as resolving writes it: without its fragment.
    if (hash >= 0 && target.slice(0, hash) === H.resolve('')) {
        var before = currentHref();
        fragment = target.slice(hash);
        if (currentHref() !== before) timerCall(function () { dispatch('hashchange', WINDOW, false); });
        return;
    }
    H.navigate(u, replace);
}
function part(re, index) {
    return function () { var m = re.exec(currentHref()); return m && m[index] ? m[index] : ''; };
}
var urlPattern = /^([a-zA-Z][a-zA-Z0-9+.-]*:)(?:\/\/(([^\/?#:]*)(?::(\d+))?))?([^?#]*)(\?[^#]*)?(#.*)?$/;
var locationTarget = {
    assign: function (u) { go(u, false); },
    replace: function (u) { go(u, true); },
    reload: function () { H.navigate(withoutFragment(H.href()), true); },
    toString: function () { return currentHref(); }
};
Object.defineProperties(locationTarget, {
    href: { get: function () { return currentHref(); }, set: function (v) { go(v, false); }, enumerable: true },
    protocol: { get: part(urlPattern, 1), enumerable: true },
    host: { get: part(urlPattern, 2), enumerable: true },
    hostname: { get: part(urlPattern, 3), enumerable: true },
    port: { get: part(urlPattern, 4), enumerable: true },
    pathname: { get: part(urlPattern, 5), enumerable: true },
    search: { get: part(urlPattern, 6), enumerable: true },
    hash: {
        get: part(urlPattern, 7),
        set: function (v) { v = String(v); go(v.charAt(0) === '#' ? v : '#' + v, false); },
        enumerable: true
    },
    origin: {
        get: function () { var m = urlPattern.exec(currentHref()); return m ? m[1] + '//' + (m[2] || '') : 'null'; },
        enumerable: true
    }
});
var location = guard(locationTarget, function () { return 'location'; });

// What a page writes to its console goes nowhere: it may carry what a person
// typed into a secret field, in any form the page chose to write it.
function quiet() {}

function defineGlobal(name, value) {
    Object.defineProperty(global, name, { value: value, writable: false, configurable: false, enumerable: true });
}
defineGlobal('window', global);
defineGlobal('self', global);
defineGlobal('top', global);
defineGlobal('parent', global);
defineGlobal('document', document);
Object.defineProperty(global, 'location', {
    get: function () { return location; }, set: function (v) { go(v, false); }, enumerable: true
});
global.console = { log: quiet, info: quiet, warn: quiet, error: quiet, debug: quiet };
global.navigator = {
    userAgent: 'Mozilla/5.0 (X11; Linux x86_64) ZidedOvaSDK', language: 'en-GB', languages: ['en-GB'],
    cookieEnabled: false, javaEnabled: function () { return false; }
};
global.screen = { width: 390, height: 844, availWidth: 390, availHeight: 844, colorDepth: 24, pixelDepth: 24 };
global.setTimeout = function (f, ms) {
    var args = Array.prototype.slice.call(arguments, 2);
    var id = nextTimer++;
    timers[id] = typeof f === 'function' ? function () { f.apply(global, args); } : new Function(String(f));
    H.timer(id, Number(ms) || 0);
    return id;
};
global.clearTimeout = function (id) { delete timers[id]; };
global.setInterval = function (f, ms) {
    var args = Array.prototype.slice.call(arguments, 2);
    var id = nextTimer++, every = Math.max(Number(ms) || 0, 4);
    var run = typeof f === 'function' ? function () { f.apply(global, args); } : new Function(String(f));
    // Armed again before it runs, so that clearInterval inside it holds.
    var tick = function () { timers[id] = tick; H.timer(id, every); run(); };
    timers[id] = tick;
    H.timer(id, every);
    return id;
};
global.clearInterval = global.clearTimeout;
// Work of the bridge's own on a later turn (a refused request's failure, a hash change).
function timerCall(f) {
    var id = nextTimer++;
    timers[id] = f;
    H.timer(id, 0);
}

// Jobs of settled promises, run before the page hears anything else.
var jobs = [];
function later(f) { jobs.push(f); }
function runJobs() {
    while (jobs.length) {
        var batch = jobs;
        jobs = [];
        for (var i = 0; i < batch.length; i++) {
            try { batch[i](); } catch (e) { H.error(e); }
        }
    }
}
global.queueMicrotask = function (f) { later(function () { f(); }); };

// The engine has no promises: a small one, as pages use them (then, catch,
// finally, resolve, reject, all, race).
function Promise(executor) {
    if (!(this instanceof Promise)) throw new TypeError('Promise needs new');
    if (typeof executor !== 'function') throw new TypeError('Promise needs a function');
    var self = this, done = false;
    Object.defineProperty(this, '__state', { value: 0, writable: true });
    Object.defineProperty(this, '__value', { value: undefined, writable: true });
    Object.defineProperty(this, '__waiting', { value: [], writable: true });
    try {
        executor(function (v) { if (!done) { done = true; settle(self, 1, v); } },
                 function (e) { if (!done) { done = true; settle(self, 2, e); } });
    } catch (e) {
        if (!done) { done = true; settle(self, 2, e); }
    }
}
function settle(p, state, value) {
    if (state === 1 && value === p) return settle(p, 2, new TypeError('a promise cannot settle with itself'));
    if (state === 1 && value !== null && (typeof value === 'object' || typeof value === 'function')) {
        var then;
        try { then = value.then; } catch (e) { return settle(p, 2, e); }
        if (typeof then === 'function') {
            var called = false;
            try {
                then.call(value, function (v) { if (!called) { called = true; settle(p, 1, v); } },
                          function (e) { if (!called) { called = true; settle(p, 2, e); } });
            } catch (e) {
                if (!called) { called = true; settle(p, 2, e); }
            }
            return;
        }
    }
    p.__state = state;
    p.__value = value;
    var waiting = p.__waiting;
    p.__waiting = null;
    for (var i = 0; i < waiting.length; i++) react(p, waiting[i]);
}
function react(p, w) {
    later(function () {
        var f = p.__state === 1 ? w.fulfilled : w.rejected;
        if (typeof f !== 'function') return (p.__state === 1 ? w.resolve : w.reject)(p.__value);
        var r;
        try { r = f(p.__value); } catch (e) { return w.reject(e); }
        w.resolve(r);
    });
}
Promise.prototype.then = function (fulfilled, rejected) {
    var p = this;
    return new Promise(function (resolve, reject) {
        var w = { fulfilled: fulfilled, rejected: rejected, resolve: resolve, reject: reject };
        if (p.__state === 0) p.__waiting.push(w); else react(p, w);
    });
};
Promise.prototype['catch'] = function (rejected) { return this.then(undefined, rejected); };
Promise.prototype['finally'] = function (f) {
    return this.then(function (v) { return Promise.resolve(f()).then(function () { return v; }); },
                     function (e) { return Promise.resolve(f()).then(function () { throw e; }); });
};
Promise.resolve = function (v) { return v instanceof Promise ? v : new Promise(function (resolve) { resolve(v); }); };
Promise.reject = function (e) { return new Promise(function (resolve, reject) { reject(e); }); };
Promise.all = function (items) {
    return new Promise(function (resolve, reject) {
        var out = [], left = items.length;
        if (left === 0) return resolve(out);
        Array.prototype.forEach.call(items, function (item, i) {
            Promise.resolve(item).then(function (v) { out[i] = v; if (--left === 0) resolve(out); }, reject);
        });
    });
};
Promise.race = function (items) {
    return new Promise(function (resolve, reject) {
        Array.prototype.forEach.call(items, function (item) { Promise.resolve(item).then(resolve, reject); });
    });
};
if (typeof global.Promise !== 'function') global.Promise = Promise;

// Requests to the page's own server. The host refuses any other; a refused
// request fails a turn later, as a network failure does in a browser.
var requests = {};
function startRequest(method, url, headers, body, done) {
    var r = H.request(method, String(url), headers, body === undefined || body === null ? '' : String(body));
    if (typeof r === 'number') {
        requests[r] = done;
        return;
    }
    timerCall(function () { done({ status: 0, headers: [], body: '', error: r }); });
}

function URLSearchParams(init) {
    Object.defineProperty(this, '__pairs', { value: [] });
    var pairs = this.__pairs;
    if (typeof init === 'string') {
        init.replace(/^\?/, '').split('&').forEach(function (item) {
            if (!item) return;
            var at = item.indexOf('='), decode = function (x) { return decodeURIComponent(x.replace(/\+/g, ' ')); };
            pairs.push(at < 0 ? [decode(item), ''] : [decode(item.slice(0, at)), decode(item.slice(at + 1))]);
        });
    } else if (init instanceof FormData) {
        for (var i = 0; i < init.__pairs.length; i++) pairs.push(init.__pairs[i].slice());
    } else if (init && typeof init === 'object') {
        for (var k in init) if (Object.prototype.hasOwnProperty.call(init, k)) pairs.push([k, String(init[k])]);
    }
}
function formEncode(x) {
    return encodeURIComponent(x).replace(/%20/g, '+').replace(/[!'()~]/g, function (c) {
        return '%' + c.charCodeAt(0).toString(16).toUpperCase();
    });
}
URLSearchParams.prototype.append = function (k, v) { this.__pairs.push([String(k), String(v)]); };
URLSearchParams.prototype.set = function (k, v) { this['delete'](k); this.append(k, v); };
URLSearchParams.prototype['delete'] = function (k) {
    for (var i = this.__pairs.length - 1; i >= 0; i--) if (this.__pairs[i][0] === String(k)) this.__pairs.splice(i, 1);
};
URLSearchParams.prototype.get = function (k) {
    for (var i = 0; i < this.__pairs.length; i++) if (this.__pairs[i][0] === String(k)) return this.__pairs[i][1];
    return null;
};
URLSearchParams.prototype.has = function (k) { return this.get(k) !== null; };
URLSearchParams.prototype.toString = function () {
    return this.__pairs.map(function (p) { return formEncode(p[0]) + '=' + formEncode(p[1]); }).join('&');
};
global.URLSearchParams = URLSearchParams;

// A form's fields as it would send them, or pairs a page adds; sent as multipart/form-data.
function FormData(form) {
    Object.defineProperty(this, '__pairs', { value: [] });
    if (form === undefined) return;
    var id = idOf(form);
    if (id <= 0 || H.tag(id) !== 'form') throw new TypeError('FormData takes a form');
    var pairs = H.formData(id);
    for (var i = 0; i < pairs.length; i++) this.__pairs.push(pairs[i]);
}
FormData.prototype.append = URLSearchParams.prototype.append;
FormData.prototype.set = URLSearchParams.prototype.set;
FormData.prototype['delete'] = URLSearchParams.prototype['delete'];
FormData.prototype.get = URLSearchParams.prototype.get;
FormData.prototype.has = URLSearchParams.prototype.has;
FormData.prototype.getAll = function (k) {
    return this.__pairs.filter(function (p) { return p[0] === String(k); }).map(function (p) { return p[1]; });
};
FormData.prototype.forEach = function (f, thisArg) {
    var self = this;
    this.__pairs.forEach(function (p) { f.call(thisArg, p[1], p[0], self); });
};
global.FormData = FormData;

function Headers(init) {
    Object.defineProperty(this, '__pairs', { value: [] });
    if (init instanceof Headers) init = init.__pairs;
    if (Array.isArray(init)) {
        for (var i = 0; i < init.length; i++) this.append(init[i][0], init[i][1]);
    } else if (init && typeof init === 'object') {
        for (var k in init) if (Object.prototype.hasOwnProperty.call(init, k)) this.append(k, init[k]);
    }
}
Headers.prototype.append = function (k, v) { this.__pairs.push([String(k), String(v)]); };
Headers.prototype['delete'] = function (k) {
    k = String(k).toLowerCase();
    for (var i = this.__pairs.length - 1; i >= 0; i--) if (this.__pairs[i][0].toLowerCase() === k) this.__pairs.splice(i, 1);
};
Headers.prototype.set = function (k, v) { this['delete'](k); this.append(k, v); };
Headers.prototype.get = function (k) {
    k = String(k).toLowerCase();
    var found = this.__pairs.filter(function (p) { return p[0].toLowerCase() === k; }).map(function (p) { return p[1]; });
    return found.length ? found.join(', ') : null;
};
Headers.prototype.has = function (k) { return this.get(k) !== null; };
Headers.prototype.forEach = function (f, thisArg) {
    var self = this;
    this.__pairs.forEach(function (p) { f.call(thisArg, p[1], p[0].toLowerCase(), self); });
};
global.Headers = Headers;

function statusText(status) {
    var texts = { 200: 'OK', 201: 'Created', 204: 'No Content', 400: 'Bad Request', 401: 'Unauthorized',
                  403: 'Forbidden', 404: 'Not Found', 409: 'Conflict', 500: 'Internal Server Error' };
    return texts[status] || '';
}
function Response(reply, url) {
    this.status = reply.status;
    this.ok = reply.status >= 200 && reply.status < 300;
    this.statusText = statusText(reply.status);
    this.url = url;
    this.redirected = false;
    this.headers = new Headers(reply.headers);
    Object.defineProperty(this, '__body', { value: reply.body });
    this.bodyUsed = false;
}
Response.prototype.text = function () { this.bodyUsed = true; return Promise.resolve(this.__body); };
Response.prototype.json = function () {
    var body = this.__body;
    this.bodyUsed = true;
    return new Promise(function (resolve) { resolve(JSON.parse(body)); });
};
global.Response = Response;

// With a body and no type, a browser says what the body is.
function bodyOf(body, headers) {
    if (body instanceof FormData) {
        var boundary = '----ZidedOvaFormBoundary' + Math.floor(Math.random() * 1e16).toString(36);
        var quoted = function (x) { return x.replace(/"/g, '%22').replace(/\r/g, '%0D').replace(/\n/g, '%0A'); };
        headers.set('Content-Type', 'multipart/form-data; boundary=' + boundary);
        return body.__pairs.map(function (p) {
            return '--' + boundary + '\r\nContent-Disposition: form-data; name="' + quoted(p[0]) + '"\r\n\r\n' + p[1] + '\r\n';
        }).join('') + '--' + boundary + '--\r\n';
    }
    if (body instanceof URLSearchParams) {
        if (!headers.has('Content-Type')) headers.set('Content-Type', 'application/x-www-form-urlencoded;charset=UTF-8');
        return body.toString();
    }
    if (body === undefined || body === null) return '';
    if (!headers.has('Content-Type')) headers.set('Content-Type', 'text/plain;charset=UTF-8');
    return String(body);
}

global.fetch = function (input, init) {
    init = init || {};
    var url = typeof input === 'string' ? input : input && input.url ? input.url : String(input);
    var method = String(init.method || 'GET').toUpperCase();
    var headers = new Headers(init.headers);
    var body = method === 'GET' || method === 'HEAD' ? '' : bodyOf(init.body, headers);
    if (!headers.has('Accept')) headers.set('Accept', '*/*');
    return new Promise(function (resolve, reject) {
        var target = H.resolve(String(url));
        startRequest(method, url, headers.__pairs, body, function (reply) {
            if (reply.error !== null && reply.error !== undefined) reject(new TypeError('Failed to fetch: ' + reply.error));
            else resolve(new Response(reply, target));
        });
    });
};

function XMLHttpRequest() {
    Object.defineProperty(this, '__call', { value: { headers: new Headers(), listeners: {} } });
    this.readyState = 0;
    this.status = 0;
    this.statusText = '';
    this.responseText = '';
    this.response = '';
    this.responseType = '';
    this.responseURL = '';
    this.timeout = 0;
    this.withCredentials = false;
}
XMLHttpRequest.UNSENT = 0; XMLHttpRequest.OPENED = 1; XMLHttpRequest.HEADERS_RECEIVED = 2;
XMLHttpRequest.LOADING = 3; XMLHttpRequest.DONE = 4;
XMLHttpRequest.prototype.UNSENT = 0; XMLHttpRequest.prototype.OPENED = 1;
XMLHttpRequest.prototype.HEADERS_RECEIVED = 2; XMLHttpRequest.prototype.LOADING = 3; XMLHttpRequest.prototype.DONE = 4;
function xhrEvent(xhr, type) {
    var event = new Event(type, xhr);
    var h = xhr['on' + type];
    if (typeof h === 'function') invoke(h, xhr, event);
    var all = (xhr.__call.listeners[type] || []).slice();
    for (var i = 0; i < all.length; i++) invoke(all[i], xhr, event);
}
XMLHttpRequest.prototype.open = function (method, url, async) {
    if (async === false) { H.missing('a synchronous XMLHttpRequest'); throw new TypeError('synchronous XMLHttpRequest'); }
    var call = this.__call;
    call.method = String(method).toUpperCase();
    call.url = String(url);
    call.headers = new Headers();
    call.sent = false;
    call.generation = (call.generation || 0) + 1;
    this.readyState = 1;
    xhrEvent(this, 'readystatechange');
};
XMLHttpRequest.prototype.setRequestHeader = function (k, v) {
    if (this.readyState !== 1 || this.__call.sent) throw new Error('InvalidStateError: the request is not open');
    this.__call.headers.append(k, v);
};
XMLHttpRequest.prototype.addEventListener = function (t, f) {
    if (typeof f !== 'function' && !(f && typeof f.handleEvent === 'function')) return;
    (this.__call.listeners[t] = this.__call.listeners[t] || []).push(f);
};
XMLHttpRequest.prototype.removeEventListener = function (t, f) {
    var all = this.__call.listeners[t] || [];
    for (var i = 0; i < all.length; i++) if (all[i] === f) { all.splice(i, 1); return; }
};
XMLHttpRequest.prototype.send = function (body) {
    var xhr = this, call = this.__call;
    if (this.readyState !== 1 || call.sent) throw new Error('InvalidStateError: the request is not open');
    call.sent = true;
    var generation = call.generation;
    var payload = call.method === 'GET' || call.method === 'HEAD' ? '' : bodyOf(body, call.headers);
    if (!call.headers.has('Accept')) call.headers.set('Accept', '*/*');
    var target = H.resolve(call.url);
    startRequest(call.method, call.url, call.headers.__pairs, payload, function (reply) {
        if (call.generation !== generation) return;  // aborted or opened again
        call.sent = false;
        xhr.readyState = 4;
        if (reply.error !== null && reply.error !== undefined) {
            xhrEvent(xhr, 'readystatechange');
            xhrEvent(xhr, 'error');
            xhrEvent(xhr, 'loadend');
            return;
        }
        call.reply = new Headers(reply.headers);
        xhr.status = reply.status;
        xhr.statusText = statusText(reply.status);
        xhr.responseURL = target;
        xhr.responseText = reply.body;
        if (xhr.responseType === 'json') {
            try { xhr.response = JSON.parse(reply.body); } catch (e) { xhr.response = null; }
        } else {
            xhr.response = reply.body;
        }
        xhrEvent(xhr, 'readystatechange');
        xhrEvent(xhr, 'load');
        xhrEvent(xhr, 'loadend');
    });
};
XMLHttpRequest.prototype.abort = function () {
    var call = this.__call;
    call.generation = (call.generation || 0) + 1;
    if (call.sent) {
        call.sent = false;
        this.readyState = 0;
        xhrEvent(this, 'abort');
        xhrEvent(this, 'loadend');
    }
};
XMLHttpRequest.prototype.getResponseHeader = function (k) { return this.__call.reply ? this.__call.reply.get(k) : null; };
XMLHttpRequest.prototype.getAllResponseHeaders = function () {
    if (!this.__call.reply) return '';
    return this.__call.reply.__pairs.map(function (p) { return p[0].toLowerCase() + ': ' + p[1] + '\r\n'; }).join('');
};
global.XMLHttpRequest = XMLHttpRequest;
global.addEventListener = function (t, f) { listen(WINDOW, t, f); };
global.dispatchEvent = function (event) { return dispatchGiven(WINDOW, event); };
global.Event = PageEvent;
global.CustomEvent = PageEvent;

var base64Digits = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
global.btoa = function (text) {
    text = String(text);
    var out = '';
    for (var i = 0; i < text.length; i += 3) {
        var a = text.charCodeAt(i), b = text.charCodeAt(i + 1), c = text.charCodeAt(i + 2);
        if (a > 255 || b > 255 || c > 255) throw new Error('InvalidCharacterError: btoa takes Latin-1 text');
        var n = (a << 16) | ((b || 0) << 8) | (c || 0);
        out += base64Digits.charAt(n >> 18) + base64Digits.charAt((n >> 12) & 63) +
            (i + 1 < text.length ? base64Digits.charAt((n >> 6) & 63) : '=') +
            (i + 2 < text.length ? base64Digits.charAt(n & 63) : '=');
    }
    return out;
};
global.atob = function (text) {
    text = String(text).replace(/[\t\n\f\r ]/g, '');
    if (text.length % 4 === 0) text = text.replace(/==?$/, '');
    if (text.length % 4 === 1 || /[^A-Za-z0-9+\/]/.test(text)) throw new Error('InvalidCharacterError: not base64');
    var out = '', bits = 0, count = 0;
    for (var i = 0; i < text.length; i++) {
        bits = (bits << 6) | base64Digits.indexOf(text.charAt(i));
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += String.fromCharCode((bits >> count) & 255);
        }
    }
    return out;
};
global.removeEventListener = function (t, f) { unlisten(WINDOW, t, f); };
delete global.Duktape;

// Every call from the view ends with the jobs it settled.
return {
    dispatch: function (type, id) { dispatch(type, id, id !== WINDOW); runJobs(); },
    load: function () { dispatch('load', WINDOW, false); runJobs(); },
    timer: function (id) {
        var f = timers[id];
        delete timers[id];
        if (f) {
            try { f(); } finally { runJobs(); }
        }
    },
    press: function (id) { press(id); runJobs(); },
    typed: function (id, last) {
        dispatch('input', id, true);
        if (last) dispatch('change', id, true);
        runJobs();
    },
    reply: function (id, status, headers, body, error) {
        var done = requests[id];
        delete requests[id];
        if (done) done({ status: status, headers: headers, body: body, error: error });
        runJobs();
    },
    jobs: runJobs,
    setReadyState: function (s) { readyState = s; }
};
}))js";

}  // namespace zidedova::ui
