#pragma once
// Waiting while the application keeps handling its events (timers, sockets,
// input, page callbacks). User-interface thread only.
//
// At most two waits may be nested (a handler that runs inside a wait may wait
// once more); the inner one always returns before the outer one, so the outer
// wait may last longer than it asked for. A third nested call does not start
// another loop: it handles the events already pending once, logs a warning and
// returns false at once, so that a caller polling in a loop still sees the
// events it waits for and nothing can hang. Callers must expect anything that
// a handler may do during the wait, including closing their own window: guard
// such objects with QPointer.
//
// A wait also ends early when the application quits.
bool WaitWithMessages(int milliseconds);
