// Compiles nothing: its target only owns a precompiled header that other
// targets reuse.
