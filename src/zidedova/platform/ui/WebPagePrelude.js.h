/*
 * Holds, as one string constant, the script that builds the page's DOM-like world. Element ids
 * from H become proxied wrapper objects, cached one per id, whose properties read and write
 * through H; lookups that find nothing are reported through H.missing. An event runs along the
 * target, its parents, the document and the window, calling at each node its on… property or else
 * its compiled on… attribute, then its listeners; a type no handler wants is skipped. A press
 * fires click, then submit for a submit or image button in a form, before H.submit sends it. Timer
 * callbacks stay here while H schedules them.
 */
#pragma once
// The page's script world, written in the script language itself over the
// host's small native object H (element ids, attributes, values, navigation,
// timers). Evaluated once per page; it returns the control object the web
// view calls for events, timers and a person's presses. Page scripts never
// see H nor the control object.

namespace zidedova::ui {

// The raw literal ends at the first close parenthesis followed by js and a quote, so the script
// must never contain that sequence. Its text is a parenthesized function expression: evaluating it
// yields a function that must then be called with H, and that call returns the control object.
// Being inline constexpr, the pointer has one definition however many files include this header.
// In dispatch, element 7 whose parent is 3, a child of the root, gets the path 7, 3, document (0),
// window (-2); a preventDefault in any handler makes dispatch return false, which stops a press
// before its submit.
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
        var target = Object.create(Element);
        Object.defineProperty(target, '__id', { value: id });
        var tag = H.tag(id);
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

var Element = {};
Object.defineProperties(Element, {
    id: attr('id'), name: attr('name'), className: attr('class'), action: attr('action'),
    method: attr('method'), href: attr('href'), src: attr('src'), placeholder: attr('placeholder'),
    disabled: flag('disabled'), checked: flag('checked'), readOnly: flag('readonly'), hidden: flag('hidden'),
    required: flag('required'), selected: flag('selected'),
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
        get: function () { return H.text(this.__id); },
        set: function (v) {
            v = String(v);
            if (v.indexOf('<') >= 0) { H.missing('innerHTML with markup'); throw new TypeError('innerHTML with markup'); }
            H.setText(this.__id, v);
        }
    },
    form: { get: function () { return el(H.form(this.__id)); } },
    elements: { get: function () { return namedList(H.query('formElements', '', this.__id)); } },
    length: { get: function () { return H.tag(this.__id) === 'form' ? H.query('formElements', '', this.__id).length : undefined; } },
    parentNode: { get: function () { return el(H.parent(this.__id)); } },
    parentElement: { get: function () { var p = H.parent(this.__id); return p > 0 ? el(p) : null; } },
    children: { get: function () { return list(H.children(this.__id)); } },
    firstElementChild: { get: function () { return el(H.children(this.__id)[0]); } },
    ownerDocument: { get: function () { return document; } },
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
Element.addEventListener = function (t, f) { listen(this.__id, t, f); };
Element.removeEventListener = function (t, f) { unlisten(this.__id, t, f); };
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
function dispatch(type, id, bubbles) {
    // The window is no wrapper: its on… properties are looked at here.
    if (!wanted[type] && typeof global['on' + type] !== 'function') return true;
    var path = [id];
    if (id > 0 && bubbles) {
        for (var p = H.parent(id); p > 0; p = H.parent(p)) path.push(p);
        path.push(DOCUMENT);
    }
    if (bubbles || id === DOCUMENT) path.push(WINDOW);
    var event = new Event(type, id === WINDOW ? global : el(id));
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
    location: { get: function () { return location; }, set: function (v) { H.navigate(String(v), false); }, enumerable: true },
    defaultView: { get: function () { return global; }, enumerable: true }
});
var document = guard(documentTarget, function () { return 'document'; }, function (k) {
    var found = H.query('formNamed', k, DOCUMENT);
    return found.length ? el(found[0]) : undefined;
});

function part(re, index) {
    return function () { var m = re.exec(H.href()); return m && m[index] ? m[index] : ''; };
}
var urlPattern = /^([a-zA-Z][a-zA-Z0-9+.-]*:)(?:\/\/(([^\/?#:]*)(?::(\d+))?))?([^?#]*)(\?[^#]*)?(#.*)?$/;
var locationTarget = {
    assign: function (u) { H.navigate(String(u), false); },
    replace: function (u) { H.navigate(String(u), true); },
    reload: function () { H.navigate(H.href(), true); },
    toString: function () { return H.href(); }
};
Object.defineProperties(locationTarget, {
    href: { get: function () { return H.href(); }, set: function (v) { H.navigate(String(v), false); }, enumerable: true },
    protocol: { get: part(urlPattern, 1), enumerable: true },
    host: { get: part(urlPattern, 2), enumerable: true },
    hostname: { get: part(urlPattern, 3), enumerable: true },
    port: { get: part(urlPattern, 4), enumerable: true },
    pathname: { get: part(urlPattern, 5), enumerable: true },
    search: { get: part(urlPattern, 6), enumerable: true },
    hash: { get: part(urlPattern, 7), enumerable: true },
    origin: {
        get: function () { var m = urlPattern.exec(H.href()); return m ? m[1] + '//' + (m[2] || '') : 'null'; },
        enumerable: true
    }
});
var location = guard(locationTarget, function () { return 'location'; });

function log(level) {
    return function () {
        var parts = [];
        for (var i = 0; i < arguments.length; i++) parts.push(String(arguments[i]));
        H.log(level, parts.join(' '));
    };
}

function defineGlobal(name, value) {
    Object.defineProperty(global, name, { value: value, writable: false, configurable: false, enumerable: true });
}
defineGlobal('window', global);
defineGlobal('self', global);
defineGlobal('top', global);
defineGlobal('parent', global);
defineGlobal('document', document);
Object.defineProperty(global, 'location', {
    get: function () { return location; }, set: function (v) { H.navigate(String(v), false); }, enumerable: true
});
global.console = { log: log('log'), info: log('info'), warn: log('warn'), error: log('error'), debug: log('debug') };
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
global.addEventListener = function (t, f) { listen(WINDOW, t, f); };
global.removeEventListener = function (t, f) { unlisten(WINDOW, t, f); };
delete global.Duktape;

return {
    dispatch: function (type, id) { dispatch(type, id, id !== WINDOW); },
    load: function () { dispatch('load', WINDOW, false); },
    timer: function (id) {
        var f = timers[id];
        delete timers[id];
        if (f) f();
    },
    press: press,
    typed: function (id, last) {
        dispatch('input', id, true);
        if (last) dispatch('change', id, true);
    },
    setReadyState: function (s) { readyState = s; }
};
}))js";

}  // namespace zidedova::ui
