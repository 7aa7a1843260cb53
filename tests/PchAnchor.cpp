// The target that owns the precompiled GoogleTest headers every test executable reuses.
int main() {
    return 0;
}
