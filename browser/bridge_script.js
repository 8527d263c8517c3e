// The page side of the DOM bridge. This text is the body of a function that the
// bridge calls once per document in its own isolated script world; it defines the
// world's entry point (see bridge_request.js) unless that exists already.
//
// The isolated world has its own JavaScript globals and its own DOM wrappers, so page
// scripts can neither see these objects nor replace the built-ins used here. The
// built-ins are still taken once, here, and only the taken copies are used later.
//
// A session (one per bridge, for one page generation) keeps a table of handle ids to
// values. Requests name a session and its generation, a target handle, a member and
// arguments, and label writes to do first. The reply is one text: the status digit (0 done,
// 1 failed: missing member, exception, unknown handle; 2 no such session), then for a done
// request the kind letter and the value as text: 'e' empty, 'b' boolean (1 or 0), 'i' 32-bit
// integer, 'd' real number, 'x' a real number that is not finite, 's' text, 'o' a new handle's
// id; or 'r' for a run of items (see readItems).
'use strict';

const ENTRY = '__vesperinBridge';
const getOwnDescriptor = Object.getOwnPropertyDescriptor;
if (getOwnDescriptor(globalThis, ENTRY) !== undefined) return true;

const apply = Reflect.apply;
const reflectGet = Reflect.get;
const reflectSet = Reflect.set;
const reflectHas = Reflect.has;
const getPrototypeOf = Object.getPrototypeOf;
const getOwnPropertyNames = Object.getOwnPropertyNames;
const defineProperty = Object.defineProperty;
const freeze = Object.freeze;
const isPrototypeOf = Object.prototype.isPrototypeOf;
const isObjectIs = Object.is;
const ToString = String;
const ToNumber = Number;
const isFinite = Number.isFinite;
const isInteger = Number.isInteger;
const mathTrunc = Math.trunc;
const NewMap = Map;
const NewWeakMap = WeakMap;
const NewWeakSet = WeakSet;
const NewSet = Set;
const NewEvent = Event;
const mapGet = Map.prototype.get;
const mapSet = Map.prototype.set;
const mapHas = Map.prototype.has;
const mapDelete = Map.prototype.delete;
const setHas = Set.prototype.has;
const weakGet = WeakMap.prototype.get;
const weakSet = WeakMap.prototype.set;
const weakHas = WeakMap.prototype.has;
const weakSetHas = WeakSet.prototype.has;
const weakSetAdd = WeakSet.prototype.add;
const stringToLower = String.prototype.toLowerCase;
const stringTrim = String.prototype.trim;
const stringSlice = String.prototype.slice;
const stringSplit = String.prototype.split;
const jsonParse = JSON.parse;
const arrayJoin = Array.prototype.join;
const arraySlice = Array.prototype.slice;
const dispatchEvent = EventTarget.prototype.dispatchEvent;
const addEventListener = EventTarget.prototype.addEventListener;
const removeEventListener = EventTarget.prototype.removeEventListener;
const nodeTypeOf = getOwnDescriptor(Node.prototype, 'nodeType').get;
const nodeContains = Node.prototype.contains;

const MISSING = Symbol('missing');

function call(fn, self, args) { return apply(fn, self, args); }
function lower(text) { return call(stringToLower, text, []); }
function isObjectLike(value) {
  // document.all reports typeof 'undefined' and is still an object.
  return (typeof value === 'object' && value !== null) || typeof value === 'function' ||
         (typeof value === 'undefined' && value !== undefined);
}
function textOf(value) { return value === undefined || value === null ? '' : ToString(value); }
function nodeType(value) {
  if (!isObjectLike(value)) return 0;
  try { return call(nodeTypeOf, value, []); } catch (e) { return 0; }
}
function isElement(value) { return nodeType(value) === 1; }
function isDocument(value) { return nodeType(value) === 9; }
function isWindow(value) {
  if (!isObjectLike(value)) return false;
  try { return value.window === value; } catch (e) { return false; }
}
function isEventTarget(value) {
  if (!isObjectLike(value)) return false;
  try { return typeof value.dispatchEvent === 'function'; } catch (e) { return false; }
}
// Collections the bridge makes answer item() themselves.
const bridgeCollections = new NewWeakSet();
const nodeListPrototype = NodeList.prototype;
const htmlCollectionPrototype = HTMLCollection.prototype;
function hasNativeItem(value) {
  if (!isObjectLike(value) || isWindow(value) || call(weakSetHas, bridgeCollections, [value])) return false;
  // The engine's own lists have both by their interface; asking one its length would count
  // it through (a list by name searches the whole document).
  if (call(isPrototypeOf, nodeListPrototype, [value]) || call(isPrototypeOf, htmlCollectionPrototype, [value])) {
    return true;
  }
  try { return typeof value.item === 'function' && typeof value.length === 'number'; } catch (e) { return false; }
}

// ---- Member names without regard to letter case ----------------------------------

// Per prototype: lower-case name -> the name as defined. Prototypes do not change in
// this world, so their maps are kept; an object's own names are looked at afresh.
const prototypeNames = new NewWeakMap();

function namesOf(holder) {
  const names = new NewMap();
  const list = getOwnPropertyNames(holder);
  for (let i = 0; i < list.length; i++) {
    const key = lower(list[i]);
    if (!call(mapHas, names, [key])) call(mapSet, names, [key, list[i]]);
  }
  return names;
}

function prototypeNamesOf(prototype) {
  let names = call(weakGet, prototypeNames, [prototype]);
  if (names === undefined) {
    names = namesOf(prototype);
    call(weakSet, prototypeNames, [prototype, names]);
  }
  return names;
}

// ownNames: the object's own names as namesOf gives them, when the caller has them already.
function findNameIgnoringCase(object, name, ownNames) {
  const key = lower(name);
  let holder = object;
  for (let own = true; holder !== null && holder !== undefined; own = false) {
    const names = own ? (ownNames !== undefined ? ownNames : namesOf(holder)) : prototypeNamesOf(holder);
    const found = call(mapGet, names, [key]);
    if (found !== undefined) return found;
    holder = getPrototypeOf(holder);
  }
  return undefined;
}

function describe(object, name) {
  for (let holder = object; holder !== null && holder !== undefined; holder = getPrototypeOf(holder)) {
    const descriptor = getOwnDescriptor(holder, name);
    if (descriptor !== undefined) return descriptor;
  }
  return undefined;
}

// ---- Members supplied by the bridge ------------------------------------------------
// dom_bridge.h lists them with the behaviour each one has.

const NON_BUBBLING = new NewSet(['focus', 'blur', 'load', 'unload', 'mouseenter', 'mouseleave',
                                 'readystatechange', 'scroll', 'error', 'abort']);
const SCRIPT_LANGUAGES = new NewSet(['jscript', 'javascript', 'ecmascript', 'js']);
const allRoots = new NewWeakMap();

function fireEvent(target, args) {
  let type = lower(textOf(args[0]));
  if (call(stringSlice, type, [0, 2]) === 'on') type = call(stringSlice, type, [2]);
  if (type === '') return false;
  // A plain Event runs the page's listeners and handlers but, unlike a MouseEvent
  // click, no default action: a check box keeps its state, a link does not navigate.
  const event = new NewEvent(type, { bubbles: !call(setHas, NON_BUBBLING, [type]), cancelable: true });
  if (type !== 'click' || !isFileInput(target)) return call(dispatchEvent, target, [event]);
  // The engine opens a file input's chooser for any click event. A listener of ours, added
  // after the page's at the target, notes whether a page handler cancelled the click so far
  // and then keeps the default action back.
  let cancelled = false;
  const holdBack = (e) => {
    if (e !== event) return;
    cancelled = e.defaultPrevented;
    e.preventDefault();
  };
  call(addEventListener, target, ['click', holdBack, false]);
  try {
    call(dispatchEvent, target, [event]);
  } finally {
    call(removeEventListener, target, ['click', holdBack, false]);
  }
  return !cancelled;
}

const inputType = getOwnDescriptor(HTMLInputElement.prototype, 'type').get;
function isFileInput(value) {
  if (!isElement(value)) return false;
  try { return call(inputType, value, []) === 'file'; } catch (e) { return false; }
}

function execScript(win, args) {
  const language = args.length > 1 && args[1] !== undefined ? lower(textOf(args[1])) : 'jscript';
  if (!call(setHas, SCRIPT_LANGUAGES, [language])) return undefined;  // VBScript and others run nothing
  const doc = win.document;
  const script = doc.createElement('script');
  script.text = textOf(args[0]);
  // An inserted script element runs at once, at global scope, in the page's own world.
  (doc.head || doc.documentElement).appendChild(script);
  script.remove();
  return undefined;
}

function frameElementOf(win) {
  try {
    const element = win.frameElement;
    if (element) return element;
  } catch (e) { /* another origin: look for it from the parent's side */ }
  let parentDocument;
  try {
    if (win.parent === win) return null;
    parentDocument = win.parent.document;
  } catch (e) { return null; }
  const frames = parentDocument.querySelectorAll('iframe,frame');
  for (let i = 0; i < frames.length; i++) {
    if (frames[i].contentWindow === win) return frames[i];
  }
  return null;
}

function frameName(win) {
  try { return win.name; } catch (e) { /* another origin */ }
  const element = frameElementOf(win);
  return element ? element.getAttribute('name') : null;
}

function frameAt(win, args) {
  const key = args.length > 0 ? args[0] : 0;
  if (typeof key === 'string') {
    const position = ToNumber(key);
    if (call(stringTrim, key, []) === '' || !isFinite(position)) {
      for (let i = 0; i < win.length; i++) {
        if (frameName(win[i]) === key) return win[i];
      }
      return null;
    }
    return frameAt(win, [position]);
  }
  const index = ToNumber(key);
  if (!isFinite(index) || index < 0 || index >= win.length) return null;
  return win[mathTrunc(index)];
}

function framesOf(doc) {
  const win = doc.defaultView;
  const frames = freeze({
    get length() { return win ? win.length : 0; },
    item(index) { return win ? frameAt(win, arguments.length > 0 ? [index] : []) : null; },
  });
  call(weakSetAdd, bridgeCollections, [frames]);
  return frames;
}

function collectionItem(collection, args) {
  const item = collection.item;
  const key = args.length > 0 ? args[0] : undefined;
  if (key === undefined) return call(item, collection, [0]);
  if (typeof key === 'string') {
    const position = ToNumber(key);
    if (call(stringTrim, key, []) !== '' && isFinite(position)) return collectionItem(collection, [position]);
    const namedItem = collection.namedItem;
    return typeof namedItem === 'function' ? call(namedItem, collection, [key]) : null;
  }
  if (typeof key === 'number') {
    if (!isFinite(key) || key < 0) return null;
    return call(item, collection, [mathTrunc(key)]);
  }
  return call(item, collection, [key]);
}

function allOf(root) {
  const collection = isDocument(root) ? root.all : root.getElementsByTagName('*');
  call(weakSet, allRoots, [collection, root]);
  return collection;
}

function textRangeOf(doc) {
  const win = doc.defaultView;
  const selection = win ? win.getSelection() : null;
  const range = selection && selection.rangeCount > 0 ? selection.getRangeAt(0).cloneRange() : null;
  function replaceWith(node) {
    if (range === null) return;
    range.deleteContents();
    range.insertNode(node);
    range.collapse(false);
  }
  return freeze({
    get text() { return range === null ? '' : range.toString(); },
    set text(value) { replaceWith(doc.createTextNode(textOf(value))); },
    get htmlText() {
      if (range === null) return '';
      const box = doc.createElement('div');
      box.appendChild(range.cloneContents());
      return box.innerHTML;
    },
    pasteHTML(markup) {
      // Parsed as template content: scripts in the markup stay inert, as innerHTML's do.
      const template = doc.createElement('template');
      template.innerHTML = textOf(markup);
      replaceWith(template.content);
    },
  });
}

function selectionOf(doc) {
  return freeze({
    get type() {
      const selection = doc.defaultView ? doc.defaultView.getSelection() : null;
      if (selection === null || selection.rangeCount === 0) return 'None';
      return selection.isCollapsed ? 'None' : 'Text';
    },
    createRange() { return textRangeOf(doc); },
    empty() {
      const selection = doc.defaultView ? doc.defaultView.getSelection() : null;
      if (selection !== null) selection.removeAllRanges();
    },
  });
}

const POPUP_HOST_STYLE = [['position', 'fixed'], ['display', 'block'], ['z-index', '2147483647'],
                          ['margin', '0'], ['padding', '0'], ['border', '0'], ['overflow', 'hidden'],
                          ['box-sizing', 'border-box'], ['background', 'transparent']];

function createPopup(win) {
  const doc = win.document;
  const host = doc.createElement('div');
  for (let i = 0; i < POPUP_HOST_STYLE.length; i++) {
    host.style.setProperty(POPUP_HOST_STYLE[i][0], POPUP_HOST_STYLE[i][1], 'important');
  }
  // A closed shadow root keeps the page's style sheets off the content and the page's
  // scripts out of it.
  const shadow = host.attachShadow({ mode: 'closed' });
  const body = doc.createElement('div');
  body.style.cssText = 'display:block;box-sizing:border-box;width:100%;height:100%;margin:0;' +
                       'overflow:hidden;background-color:#fff;color:#000;font:12px sans-serif;';
  shadow.appendChild(body);
  function onPointerDown(event) {
    if (event.target !== host && !call(nodeContains, host, [event.target])) hide();
  }
  function hide() {
    call(removeEventListener, doc, ['mousedown', onPointerDown, true]);
    host.remove();
  }
  function pixels(value) {
    const number = ToNumber(value);
    return (isFinite(number) ? mathTrunc(number) : 0) + 'px';
  }
  return freeze({
    document: freeze({ body }),
    get isOpen() { return host.isConnected; },
    show(x, y, width, height, anchor) {
      let left = ToNumber(x) || 0;
      let top = ToNumber(y) || 0;
      if (isElement(anchor)) {
        // With an anchor the position is taken from the anchor's top left corner.
        const box = anchor.getBoundingClientRect();
        left += box.left;
        top += box.top;
      }
      const style = host.style;
      style.setProperty('left', pixels(left), 'important');
      style.setProperty('top', pixels(top), 'important');
      style.setProperty('width', pixels(width), 'important');
      style.setProperty('height', pixels(height), 'important');
      if (!host.isConnected) doc.documentElement.appendChild(host);
      // A click elsewhere in the page closes the pop-up.
      call(addEventListener, doc, ['mousedown', onPointerDown, true]);
    },
    hide() { hide(); },
  });
}

// Each entry: which values it applies to, and either call (a method) or get and
// perhaps set (a property). Entries marked first are used before the engine's own
// member of that name; the others only when the engine has none.
const SUPPLIED = new NewMap([
  ['fireevent', [{ applies: isEventTarget, call: fireEvent }]],
  ['createpopup', [{ applies: isWindow, call: (win) => createPopup(win) }]],
  ['execscript', [{ applies: isWindow, call: execScript }]],
  ['navigate', [{ applies: isWindow, call: (win, args) => { win.location.href = textOf(args[0]); } }]],
  ['parentwindow', [{ applies: isDocument, get: (doc) => doc.defaultView }]],
  ['selection', [{ applies: isDocument, get: selectionOf }]],
  ['frames', [{ applies: isDocument, get: framesOf }]],
  ['all', [{ first: true, applies: (v) => isDocument(v) || isElement(v), get: allOf }]],
  ['tags', [{ applies: (v) => isObjectLike(v) && call(weakHas, allRoots, [v]),
              call: (all, args) => call(weakGet, allRoots, [all]).getElementsByTagName(textOf(args[0])) }]],
  ['item', [{ first: true, applies: hasNativeItem, call: collectionItem },
            { first: true, applies: isWindow, call: frameAt }]],
  ['name', [{ first: true, applies: isWindow, get: frameName }]],
  ['id', [{ first: true, applies: isWindow, get: (win) => { const e = frameElementOf(win); return e ? e.id : null; } }]],
  ['frameelement', [{ first: true, applies: isWindow, get: frameElementOf }]],
  ['url', [{ applies: isElement, get: (element) => element.ownerDocument.URL }]],
  ['outertext', [{ applies: isElement, get: (element) => element.innerText,
                   set: (element, value) => { element.replaceWith(textOf(value)); } }]],
]);

function suppliedMember(object, key, first) {
  const entries = call(mapGet, SUPPLIED, [key]);
  if (entries === undefined) return undefined;
  for (let i = 0; i < entries.length; i++) {
    if ((entries[i].first === true) === first && entries[i].applies(object)) return entries[i];
  }
  return undefined;
}

// ---- Reading, calling and writing members ------------------------------------------

// A member found on the object or its prototypes; plain when it is not a method, so that a
// read of it is the engine's own read of that name.
function found(object, name) {
  const descriptor = describe(object, name);
  const plain = descriptor !== undefined && !('value' in descriptor && typeof descriptor.value === 'function');
  return { name, descriptor, plain };
}

// How a member is reached: { supplied } or { name, descriptor, plain }.
function resolve(object, name, ownNames) {
  const key = lower(name);
  const early = suppliedMember(object, key, true);
  if (early !== undefined) return { supplied: early };
  if (reflectHas(object, name)) return found(object, name);
  const late = suppliedMember(object, key, false);
  if (late !== undefined) return { supplied: late };
  const other = findNameIgnoringCase(object, name, ownNames);
  if (other !== undefined) return found(object, other);
  return undefined;
}

function readWithArguments(value, args) {
  // A property read with arguments indexes the collection it yields.
  if (args.length === 0) return value;
  if (hasNativeItem(value)) return collectionItem(value, args);
  if (isWindow(value)) return frameAt(value, args);
  if (isObjectLike(value) && call(weakSetHas, bridgeCollections, [value])) return apply(value.item, value, args);
  return MISSING;
}

// A read and a call do the same: a method is called (with or without arguments), a
// property is read.
function invoke(object, name, args) {
  return invokeResolved(object, resolve(object, name), args);
}

function invokeResolved(object, member, args) {
  if (member === undefined) return MISSING;
  const supplied = member.supplied;
  if (supplied !== undefined) {
    if (supplied.call !== undefined) return supplied.call(object, args);
    return readWithArguments(supplied.get(object), args);
  }
  const descriptor = member.descriptor;
  if (descriptor !== undefined && 'value' in descriptor && typeof descriptor.value === 'function') {
    return apply(descriptor.value, object, args);
  }
  return readWithArguments(reflectGet(object, member.name, object), args);
}

function put(object, name, value) {
  return putResolved(object, resolve(object, name), value);
}

function putResolved(object, member, value) {
  if (member === undefined) return false;
  const supplied = member.supplied;
  if (supplied !== undefined) {
    if (supplied.set === undefined) return false;
    supplied.set(object, value);
    return true;
  }
  const descriptor = member.descriptor;
  if (descriptor !== undefined) {
    if ('value' in descriptor ? typeof descriptor.value === 'function' || !descriptor.writable
                              : descriptor.set === undefined) {
      return false;
    }
  }
  return reflectSet(object, member.name, value, object);
}

// ---- Reading many items at once ------------------------------------------------------

// How a member resolves depends only on the object's prototype while no own property of the
// object matches the name in any letter case, so walks over many items resolve each member
// once per prototype. Elements of this world have no own properties (the bridge never makes
// any), except those whose interface gives them some: forms (their controls by name and
// position), selects (their options by position), and embedded objects; those are looked at
// one by one, a select only for a name that a position can have: listing its own names costs
// more than all else a walk does with it.
const NOT_FOUND = freeze({});
const OWN_MAY_MATCH = freeze({});
const NO_ARGUMENTS = freeze([]);
const MAY_HAVE_OWN = [HTMLFormElement.prototype, HTMLSelectElement.prototype, HTMLObjectElement.prototype,
                      HTMLEmbedElement.prototype];
const OWN_POSITIONS_ONLY = HTMLSelectElement.prototype;
// Their own members are elements (a form's controls by name and position, a select's options
// by position): they can hide a member of the prototypes, but never read as a text.
const OWN_MEMBERS_ARE_ELEMENTS = [HTMLFormElement.prototype, HTMLSelectElement.prototype];
const resolvedByPrototype = new NewWeakMap();

function prototypeEntry(object, prototype) {
  let entry = call(weakGet, resolvedByPrototype, [prototype]);
  if (entry === undefined) {
    let mayHaveOwn = !isElement(object);
    for (let i = 0; i < MAY_HAVE_OWN.length && !mayHaveOwn; i++) {
      mayHaveOwn = call(isPrototypeOf, MAY_HAVE_OWN[i], [object]);
    }
    const ownPositionsOnly = mayHaveOwn && call(isPrototypeOf, OWN_POSITIONS_ONLY, [object]);
    let ownMembersAreElements = false;
    for (let i = 0; i < OWN_MEMBERS_ARE_ELEMENTS.length && !ownMembersAreElements; i++) {
      ownMembersAreElements = call(isPrototypeOf, OWN_MEMBERS_ARE_ELEMENTS[i], [object]);
    }
    entry = { byName: new NewMap(), mayHaveOwn, ownPositionsOnly, ownMembersAreElements };
    call(weakSet, resolvedByPrototype, [prototype, entry]);
  }
  return entry;
}

// Whether a name is one that a position has ("0", "12").
function isPositionName(name) {
  if (name.length === 0) return false;
  for (let i = 0; i < name.length; i++) {
    const c = call(charCodeAt, name, [i]);
    if (c < 0x30 || c > 0x39) return false;
  }
  return true;
}

// Whether an own name of an object with this prototype entry may match name.
function ownNameMayMatch(entry, name) {
  return entry.mayHaveOwn && (!entry.ownPositionsOnly || isPositionName(name));
}

// name must not be "tags" in any letter case: that member depends on the object.
// ownNamesKept: where the own names of the objects that may have some are kept while
// nothing can change them (one run of reads); a form's run to thousands of names, and
// listing them for every member read cost more than the rest of a walk.
function resolveForItem(object, name, ownNamesKept) {
  const prototype = getPrototypeOf(object);
  if (prototype === null) return resolve(object, name);
  const entry = prototypeEntry(object, prototype);
  if (ownNameMayMatch(entry, name)) {
    let ownNames = ownNamesKept !== undefined ? call(mapGet, ownNamesKept, [object]) : undefined;
    if (ownNames === undefined) {
      ownNames = namesOf(object);
      if (ownNamesKept !== undefined) call(mapSet, ownNamesKept, [object, ownNames]);
    }
    // Own names that no letter case of name matches leave the prototype's resolution as it is
    // (a select's own names are its option positions).
    if (ownNames.size !== 0 && call(mapHas, ownNames, [lower(name)])) return resolve(object, name, ownNames);
  }
  let member = call(mapGet, entry.byName, [name]);
  if (member === undefined) {
    member = resolve(object, name);
    call(mapSet, entry.byName, [name, member === undefined ? NOT_FOUND : member]);
    return member;
  }
  return member === NOT_FOUND ? undefined : member;
}

// The reads of one member over a run of items, and what they need kept while the run lasts:
// per prototype met, the member a read reaches. This is the hot loop of every walk, so the
// maps made here are used through their own methods, not through call: they are this
// world's, made by the bridge, and nothing of the page's can reach them.
// byPrototype: whether the member may be resolved once per prototype (not so for a
// collection's own members, which its items' names can shadow).
function memberRun(name, ownNamesKept, byPrototype = lower(name) !== 'tags') {
  return { name, byPrototype, resolved: new NewMap(), ownNamesKept, onlyOwnByPrototype: new NewMap() };
}

// Whether an item whose own members are all elements can have a member of the run's name
// only as an own one: a read of it then gives an element or fails, so no kind accepts it.
// Known once per prototype, without listing the item's own names (a form's run to thousands).
function onlyOwnMayHold(item, run) {
  const prototype = getPrototypeOf(item);
  if (prototype === null) return false;
  let onlyOwn = run.onlyOwnByPrototype.get(prototype);
  if (onlyOwn === undefined) {
    const key = lower(run.name);
    onlyOwn = prototypeEntry(item, prototype).ownMembersAreElements &&
              suppliedMember(item, key, true) === undefined && suppliedMember(item, key, false) === undefined &&
              !reflectHas(prototype, run.name) &&
              findNameIgnoringCase(prototype, run.name, prototypeNamesOf(prototype)) === undefined;
    run.onlyOwnByPrototype.set(prototype, onlyOwn);
  }
  return onlyOwn;
}

function memberOf(item, run) {
  const prototype = run.byPrototype ? getPrototypeOf(item) : null;
  if (prototype === null) return resolve(item, run.name);
  let member = run.resolved.get(prototype);
  if (member === undefined) {
    if (ownNameMayMatch(prototypeEntry(item, prototype), run.name)) {
      member = OWN_MAY_MATCH;
    } else {
      member = resolveForItem(item, run.name);
      if (member === undefined) member = NOT_FOUND;
    }
    run.resolved.set(prototype, member);
  }
  if (member === OWN_MAY_MATCH) return resolveForItem(item, run.name, run.ownNamesKept);
  return member === NOT_FOUND ? undefined : member;
}

// A read of the member that a run reads, as a read of it on its own gives it; FAILED when
// it failed.
const FAILED = Symbol('failed');
function itemValue(item, run) {
  try {
    const member = memberOf(item, run);
    // A member that is not a method is read as the engine reads its name: the engine's
    // caches make that the fastest way, and it reaches the same getter or value.
    const value = member !== undefined && member.plain === true ? item[member.name]
                                                                  : invokeResolved(item, member, NO_ARGUMENTS);
    return value === MISSING ? FAILED : value;
  } catch (e) {
    return FAILED;
  }
}

// A text as it crosses: it ends at a zero character, and an unpaired surrogate, which has no
// UTF-8 form, crosses as U+FFFD (the engine's conversion would drop it).
// The string methods are this world's own (a primitive string reaches them, nothing of the
// page's can), so they are called directly: this runs for every text a walk sends.
function crossingText(value) {
  const end = value.indexOf('\0');
  return (end < 0 ? value : value.slice(0, end)).toWellFormed();
}

// One read as a record: a kind letter and the value as text. Texts end at a zero character,
// as they do when one read crosses on its own, so that records can end with one.
function valueRecord(value) {
  if (value === FAILED) return 'f';
  if (value === undefined || value === null) return 'e';
  switch (typeof value) {
    case 'boolean': return value ? 'b1' : 'b0';
    case 'string': return 's' + crossingText(value);
    case 'bigint': value = ToNumber(value);  // falls through
    case 'number':
      if (!isFinite(value)) return 'x' + ToString(value);
      if (isInteger(value) && value >= -2147483648 && value <= 2147483647 && !isObjectIs(value, -0)) {
        return 'i' + ToString(value);
      }
      return 'd' + ToString(value);
    case 'symbol': return 'e';
    default: return 'o';
  }
}

// A reply grows no larger than this many characters: a run stops early at an item that
// passes it, and the caller asks for the rest in another request.
const ITEMS_REPLY_LIMIT = 4 * 1024 * 1024;

// Whether text, with the letters A to Z lowered and nothing else, is one of names (plain
// ASCII). toLowerCase also folds other letters (the Kelvin sign into k), so a text that
// matches after it must be ASCII throughout.
const charCodeAt = String.prototype.charCodeAt;
function lowerLatinIn(names, text) {
  if (!call(setHas, names, [lower(text)])) return false;
  for (let i = 0; i < text.length; i++) {
    if (call(charCodeAt, text, [i]) > 0x7f) return false;
  }
  return true;
}

// The kind a run asks for: "" none, else "L" or "E" and the type names (see ItemKind). The
// verdict for each type met is kept: a page has few.
function kindTest(kindText) {
  if (kindText === '') return null;
  const names = new NewSet(call(stringSplit, call(stringSlice, kindText, [1]), [',']));
  const lowered = kindText[0] === 'L';
  const verdicts = new NewMap();
  return (type) => {
    // Only a text can be a type name, and it is taken as it crosses.
    if (typeof type !== 'string') return false;
    let passes = verdicts.get(type);
    if (passes === undefined) {
      const text = crossingText(type);
      passes = lowered ? lowerLatinIn(names, text) : call(setHas, names, [text]);
      verdicts.set(type, passes);
    }
    return passes;
  };
}

// The key tests a run asks for: "" none, else each a member's place among the run's members
// or "p" for the position (-1), separated by commas.
function keyTestsOf(text) {
  if (text === '') return null;
  const parts = call(stringSplit, text, [',']);
  const tests = [];
  for (let i = 0; i < parts.length; i++) tests[i] = parts[i] === 'p' ? -1 : ToNumber(parts[i]);
  return tests;
}

// Whether one of the key tests passes for an item whose members read values: SURELY where a
// text crosses as the key or the position is the key's, MAYBE where a value that is not a
// text may still read as the key on the other side, else NO. Texts cross without loss (the
// code page holds every character), so a text that crosses as another than the key cannot
// match it there.
const NO = 0, MAYBE = 1, SURELY = 2;
function keyVerdict(tests, values, position, key, keyPosition) {
  let verdict = NO;
  for (let t = 0; t < tests.length; t++) {
    const test = tests[t];
    if (test < 0) {
      if (position === keyPosition) return SURELY;
      continue;
    }
    const value = values[test];
    if (typeof value !== 'string') {
      verdict = MAYBE;
      continue;
    }
    if (crossingText(value) === key) return SURELY;
  }
  return verdict;
}

// args: the first item, the count, whether the length comes first, the kind, the stop (the
// count of items of the kind before the first, the position whose item ends the run, 0 for
// none, the key tests, the key and the key's position, 0 for none), the number of members,
// the members, then the stop's steps. With a stop, an item of the kind before it is sent as
// passed over, without its members: one before the position, or one that no key test can
// pass; the first that may pass ends the run as the position does. Where the walk surely
// stops there (the position, or a key test that passes as it will on the other side), the
// stop's steps run on that item and their replies follow its members.
// Items passed over in a row with the same mark ("2" or "3") go as one record: the mark, then
// their number when there are more than one.
// The records of a run go into one text as they are made: a text joined from many short
// ones costs more to flatten than one grown end to end.
function recordsOf() { return { text: '', mark: '', length: 0 }; }
function addRecord(records, record) { records.text += record + '\0'; }
function passOver(records, mark) {
  if (records.mark !== mark) {
    endPassedOver(records);
    records.mark = mark;
  }
  records.length++;
}
function endPassedOver(records) {
  if (records.length > 0) addRecord(records, records.length === 1 ? records.mark : records.mark + records.length);
  records.length = 0;
}

function readItems(session, collection, args) {
  const first = ToNumber(args[0]);
  let count = ToNumber(args[1]);
  const withLength = args[2] === true;
  const ofKind = kindTest(textOf(args[3]));
  let counted = ToNumber(args[4]);
  const stopAt = ToNumber(args[5]);
  const keyTests = keyTestsOf(textOf(args[6]));
  const key = textOf(args[7]);
  const keyPosition = ToNumber(args[8]);
  const memberCount = ToNumber(args[9]);
  if (!(isInteger(memberCount) && memberCount >= 0 && 10 + memberCount <= args.length)) return '1';
  const stepsStart = 10 + memberCount;
  // Reads change no element's own names.
  const ownNamesKept = new NewMap();
  const runs = [];
  for (let m = 10; m < stepsStart; m++) runs[runs.length] = memberRun(textOf(args[m]), ownNamesKept);
  const values = [];
  // Per member, the text sent last: the same text again goes as "=".
  const lastSent = [];
  const records = recordsOf();
  if (withLength) {
    // Read before any item, as a walk reads it before its first item.
    const length = valueRecord(itemValue(collection, memberRun('length', undefined, false)));
    addRecord(records, length);
    const known = length[0] === 'i' || length[0] === 'd' ? ToNumber(call(stringSlice, length, [1])) : 0;
    count = known > first ? (known - first < count ? known - first : count) : 0;
  }
  // A collection of the engine answers item(i) as its indexed property i.
  const indexed = hasNativeItem(collection);
  let size = 0;
  let read = 0;
  for (let i = first; i < first + count && (read === 0 || size < ITEMS_REPLY_LIMIT); i++, read++) {
    let item;
    try { item = indexed ? collection[i] : collectionItem(collection, [i]); } catch (e) { item = null; }
    // An item's position, as the walk counts it: among those of the kind, or its place.
    const position = ofKind === null ? i + 1 : counted + 1;
    if (!isObjectLike(item)) {
      endPassedOver(records);
      addRecord(records, '0');
      if (position === stopAt && ofKind === null) { read++; break; }
      continue;
    }
    let type;
    if (ofKind !== null) {
      // The first member is "type".
      type = onlyOwnMayHold(item, runs[0]) ? FAILED : itemValue(item, runs[0]);
      if (!ofKind(type)) {
        passOver(records, '2');
        continue;
      }
      counted = position;
    }
    let stops = position === stopAt;
    if (!stops && stopAt > 0 && keyTests === null) {
      passOver(records, '3');
      continue;
    }
    for (let m = 0; m < runs.length; m++) values[m] = m === 0 && ofKind !== null ? type : itemValue(item, runs[m]);
    let sure = stops;
    if (!stops && keyTests !== null) {
      const verdict = keyVerdict(keyTests, values, position, key, keyPosition);
      if (verdict === NO) {
        passOver(records, '3');
        continue;
      }
      stops = true;
      sure = verdict === SURELY;
    }
    endPassedOver(records);
    // The stop's steps run after its members were read, as the walk reads them before it
    // stops, and before its handle is stored, so that malformed steps leave no handle behind.
    const replies = sure && stepsStart < args.length ? stepReplies(session, item, args, stepsStart) : undefined;
    if (replies === null) return '1';
    addRecord(records, stops ? (replies !== undefined ? 'H' : 'h') + store(session, item) : '1');
    for (let m = 0; m < runs.length; m++) {
      const value = values[m];
      if (typeof value === 'string' && value === lastSent[m]) {
        addRecord(records, '=');
        continue;
      }
      const record = valueRecord(value);
      lastSent[m] = typeof value === 'string' ? value : undefined;
      size += record.length;
      addRecord(records, record);
    }
    if (replies !== undefined) {
      for (let k = 0; k < replies.length; k++) addRecord(records, replies[k]);
    }
    if (stops) { read++; break; }
  }
  endPassedOver(records);
  // The count goes first: with the length, its record follows the count.
  return '0r' + read + '\0' + records.text;
}

// Each write: [collection, index, option, member, value]. Every target is found before any
// is written: a write of a name or an id makes the engine forget where it was in a live
// collection, and finding the next item would then walk the collection from its start.
function applyWrites(session, writes) {
  const targets = [];
  for (let i = 0; i < writes.length; i++) {
    const write = writes[i];
    let target;
    try {
      const collection = call(mapGet, session.table, [write[0]]);
      if (collection !== undefined) {
        target = collectionItem(collection, [write[1]]);
        if (write[2] >= 0 && isObjectLike(target)) target = collectionItem(target, [write[2]]);
      }
    } catch (e) {
      target = undefined;
    }
    targets[i] = target;
  }
  // Resolved once per prototype, as reads ahead are: a member named in another letter case
  // ("ID", "innertext") is otherwise searched for on every write. Own names are not kept:
  // a write of a name changes a form's.
  const runs = new NewMap();
  for (let i = 0; i < writes.length; i++) {
    try {
      const target = targets[i];
      if (!isObjectLike(target)) continue;
      let run = runs.get(writes[i][3]);
      if (run === undefined) {
        run = memberRun(writes[i][3], undefined);
        runs.set(writes[i][3], run);
      }
      putResolved(target, memberOf(target, run), writes[i][4]);
    } catch (e) {
      // A label that cannot be written is not reported.
    }
  }
}

// ---- Sessions and their handle tables ----------------------------------------------

const sessions = new NewMap();

function store(session, value) {
  const id = session.next++;
  call(mapSet, session.table, [id, value]);
  return id;
}

function encode(session, value) {
  if (value === MISSING) return '1';
  if (value === undefined || value === null) return '0e';
  switch (typeof value) {
    case 'boolean': return value ? '0b1' : '0b0';
    case 'string': return '0s' + crossingText(value);
    case 'bigint': value = ToNumber(value);  // falls through
    case 'number':
      if (!isFinite(value)) return '0x' + ToString(value);
      if (isInteger(value) && value >= -2147483648 && value <= 2147483647 && !isObjectIs(value, -0)) {
        return '0i' + ToString(value);
      }
      return '0d' + ToString(value);
    case 'symbol': return '0e';
    default: return '0o' + store(session, value);
  }
}

// args from start: for each step "p" (a write), "t" (typing, see typeInto) or "i" (a read or
// call), the member, the number of its arguments, the earlier step whose result it acts on
// and the one whose result it takes as its last argument (-1: none), then its arguments.
// Each step's reply is a single request's; a step that throws fails alone, as it would have
// on its own. null when args are not steps.
function stepReplies(session, object, args, start) {
  const replies = [];
  const results = [];
  const earlier = (k) => isInteger(k) && k >= 0 && k < results.length;
  let i = start;
  while (i < args.length) {
    const kind = args[i], name = textOf(args[i + 1]), count = ToNumber(args[i + 2]);
    const on = ToNumber(args[i + 3]), from = ToNumber(args[i + 4]);
    if (!(isInteger(count) && count >= 0 && i + 5 + count <= args.length)) return null;
    const stepArgs = call(arraySlice, args, [i + 5, i + 5 + count]);
    i += 5 + count;
    const writes = kind === 'p' || kind === 't';
    let result = MISSING;
    try {
      const target = on === -1 ? object : (earlier(on) ? results[on] : undefined);
      const passed = from === -1 || earlier(from);
      if (passed && from !== -1) stepArgs[stepArgs.length] = results[from] === MISSING ? undefined : results[from];
      if (passed && target !== MISSING && isObjectLike(target)) {
        if (kind === 'p') result = put(target, name, stepArgs[0]) ? undefined : MISSING;
        else if (kind === 't') result = typeInto(target, name, stepArgs[0]) ? undefined : MISSING;
        else result = invoke(target, name, stepArgs);
      }
    } catch (e) {
      result = MISSING;
    }
    results[results.length] = result;
    let reply;
    try {
      reply = writes ? (result === MISSING ? '1' : '0e') : encode(session, result);
    } catch (e) {
      reply = '1';
    }
    replies[replies.length] = reply;
  }
  return replies;
}

function runSteps(session, object, args) {
  const replies = stepReplies(session, object, args, 0);
  if (replies === null) return '1';
  replies[replies.length] = '';
  return '0t' + call(arrayJoin, replies, ['\0']);
}

// Writes text into the field's member as a user typing it there would leave it: nothing into
// a read-only or disabled field (":disabled" also holds inside a disabled fieldset), no more
// than its maximum length (without splitting a surrogate pair) into any. Whether it wrote.
// The same rule for objects whose steps run one by one is the program's typing step.
function typeInto(field, name, text) {
  const readOnly = invoke(field, 'readOnly', NO_ARGUMENTS);
  if (readOnly === true || (typeof readOnly === 'number' && readOnly !== 0)) return false;
  if (invoke(field, 'matches', [':disabled']) === true) return false;
  const maxLength = invoke(field, 'maxLength', NO_ARGUMENTS);
  let typed = textOf(text);
  if (isInteger(maxLength) && maxLength >= 0 && maxLength <= 2147483647 && typed.length > maxLength) {
    const last = call(charCodeAt, typed, [maxLength - 1]);
    typed = call(stringSlice, typed, [0, last >= 0xD800 && last <= 0xDBFF ? maxLength - 1 : maxLength]);
  }
  return put(field, name, typed);
}

function decodeArguments(session, kinds, values) {
  const args = [];
  for (let i = 0; i < kinds.length; i++) {
    const value = values[i];
    switch (kinds[i]) {
      case 'e': args[i] = undefined; break;
      case 'b': args[i] = value !== 0; break;
      case 'n': args[i] = ToNumber(value); break;
      case 'o':
        if (!call(mapHas, session.table, [value])) throw new Error('unknown handle');
        args[i] = call(mapGet, session.table, [value]);
        break;
      default: args[i] = value;
    }
  }
  return args;
}

function release(session, ids) {
  if (ids === '') return;
  const list = call(stringSplit, ids, [',']);
  for (let i = 0; i < list.length; i++) call(mapDelete, session.table, [ToNumber(list[i])]);
}

function request(text) {
  const parsed = jsonParse(text);
  const op = parsed[0], sessionId = parsed[1], generation = parsed[2], target = parsed[3], name = parsed[4];
  const kinds = parsed[5], values = parsed[6], releases = parsed[7], writes = parsed[8];
  let session = call(mapGet, sessions, [sessionId]);
  if (op === 'open') {
    // A new generation replaces the session's table of an older one.
    if (session === undefined || session.generation !== generation) {
      session = { generation, table: new NewMap(), next: 1 };
      call(mapSet, sessions, [sessionId, session]);
    }
    release(session, releases);
    return '0o' + store(session, document);
  }
  if (session === undefined || session.generation !== generation) return '2';
  release(session, releases);
  applyWrites(session, writes);
  if (op === 'flush') return '0e';
  if (op === 'close') {
    call(mapDelete, sessions, [sessionId]);
    return '0e';
  }
  if (op === 'size') return '0i' + session.table.size;
  if (!call(mapHas, session.table, [target])) return '1';
  const object = call(mapGet, session.table, [target]);
  try {
    const args = decodeArguments(session, kinds, values);
    if (op === 'invoke') return encode(session, invoke(object, name, args));
    if (op === 'steps') return runSteps(session, object, args);
    if (op === 'items') return readItems(session, object, args);
    if (op === 'collect') {
      // A collection the target's method gives, stored as a handle, and its first run.
      const collection = invoke(object, args[0], [args[1]]);
      if (collection === MISSING || !isObjectLike(collection)) return '0c\0';
      const id = store(session, collection);
      return '0c' + id + '\0' + readItems(session, collection, call(arraySlice, args, [2]));
    }
    if (op === 'put') return put(object, name, args[0]) ? '0e' : '1';
  } catch (e) {
    // Exceptions of the page's DOM (and of page handlers that reach us) end the call.
  }
  return '1';
}

defineProperty(globalThis, ENTRY, { value: freeze(request), writable: false, enumerable: false, configurable: false });
return true;
