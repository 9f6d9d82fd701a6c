#!/usr/bin/env bash
# Installs the Debian 12 packages that the build and the tests need; does nothing when all are there.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ make pkg-config
    # plain C++ libraries and test tools
    nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang libclang-rt-14-dev
    # Qt 6 Quick for the program and its tests
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-tools-dev-tools qt6-qpa-plugins
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtqml
    qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qttest
    libgl1-mesa-dri fonts-roboto fonts-material-design-icons-iconfont
    # the X connection: the first frame painted as the window is mapped, and its test; the font
    # configuration read ahead of the first frame
    libxcb1-dev libfontconfig-dev
    # the icon rendered from its SVG, the desktop files checked, the Debian package built and checked
    librsvg2-bin python3 desktop-file-utils appstream dpkg-dev file lintian
    # export: the save dialog (its own QML needs the folder list model; the Basic style, under
    # Material, needs Shapes), and reading the PDF report back in its test
    qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qtquick-shapes
    poppler-utils
    # the desktop's dark preference over D-Bus, and a private session bus for its test
    libqt6dbus6 dbus-daemon
    # looking at the program (openbox draws title bars) and measuring its start
    xvfb xauth imagemagick openbox xdotool
    # the Windows build and its test run
    g++-mingw-w64-x86-64-posix wine64
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
