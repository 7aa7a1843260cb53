/*
 * Keeps marked symbols exported even under a hidden default visibility.
 */
#pragma once

#define ZY_PLATFORM_API __attribute__((visibility("default")))
