#pragma once

// Symbols that a library hands out by name; everything else stays hidden.
#define ZY_EXPORT extern "C" __attribute__((visibility("default")))
