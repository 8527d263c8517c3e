// The body of every bridge request, run in the bridge's isolated world. Its arguments
// (op, session, generation, target, name, kinds, args, releases, writes) come as values, never
// as source text. Status 3 tells the caller that this document has no bridge yet.
'use strict';
const entry = Object.getOwnPropertyDescriptor(globalThis, '__vesperinBridge');
return entry === undefined ? '3' : entry.value(op, session, generation, target, name, kinds, args, releases, writes);
