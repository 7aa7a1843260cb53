// Loads and does nothing: the language-choice test only asks which file was loaded.
extern "C" __attribute__((visibility("default"))) int ZyLanguageStandin() {
    return 1;
}
