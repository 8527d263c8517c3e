// The body of every bridge request, run in the bridge's isolated world. Its one argument,
// request, is a JSON text that the page script parses as data, never source text. Status 3
// tells the caller that this document has no bridge yet.
'use strict';
const entry = Object.getOwnPropertyDescriptor(globalThis, '__vesperinBridge');
return entry === undefined ? '3' : entry.value(request);
