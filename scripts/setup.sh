#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent: apt-get runs only when
# something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    libwxgtk3.2-dev libcairo2-dev libpango1.0-dev zlib1g-dev libpng-dev libx11-dev libxtst-dev
    xvfb xauth openbox x11-utils fonts-noto-cjk fonts-dejavu-core locales ccache lld
    wx3.2-i18n
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Locales the tests pin (LC_ALL) and the decimal-comma cases need.
wanted_locales=(de_DE.UTF-8 ja_JP.UTF-8 zh_CN.UTF-8)
missing_locales=()
for l in "${wanted_locales[@]}"; do
    if ! locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}"; then missing_locales+=("$l"); fi
done
if [ ${#missing_locales[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    for l in "${missing_locales[@]}"; do
        if ! grep -q "^$l UTF-8" /etc/locale.gen 2>/dev/null; then
            echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
        fi
    done
    $SUDO locale-gen >/dev/null
fi
