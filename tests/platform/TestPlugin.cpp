// A tiny library for the loading tests.
extern "C" __attribute__((visibility("default"))) int zyTestPluginAnswer() {
    return 42;
}
