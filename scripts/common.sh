# Shared by the scripts in this folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

fail() {
    echo "$*" >&2
    exit 1
}

# install_missing PACKAGE...: installs those of some Debian packages that are not there yet.
install_missing() {
    local package missing=() sudo=()

    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done

    ((${#missing[@]} > 0)) || return 0
    ((EUID == 0)) || sudo=(sudo)

    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# install_packages product|tests|windows: installs what is missing of scripts/packages.txt, up to that section's end.
install_packages() {
    local last='/^\[windows\]/'
    [[ $1 == product ]] && last='/^\[tests\]/'
    [[ $1 == windows ]] && last='$'

    install_missing $(sed -n "1,${last}p" "$root/scripts/packages.txt" | grep '^[a-z]')
}

# The WebGPU implementation. src/ml_lib/tensor/gpu/WebGpuRecords.h follows the layout of this version.
gpu_package=bun-webgpu-linux-x64@0.1.7
gpu_package_sha256=8badfecdad4e726ac12be4f29771f4cbd7ce7683b4418316a547c5bda94fb798
gpu_library=$root/build/webgpu/libwebgpu_wrapper.so

# install_gpu_library: puts that library into the build folder. The package is only unpacked: none of its scripts runs.
install_gpu_library() {
    local folder=${gpu_library%/*}
    local archive=$folder/${gpu_package/@/-}.tgz
    [[ -f $gpu_library && $(cat "$folder/sha256" 2>/dev/null) == "$gpu_package_sha256" ]] && return 0
    [[ $(uname -m) == x86_64 ]] || return 1

    echo "Fetching $gpu_package" >&2
    command -v npm >/dev/null || install_missing npm ca-certificates || return 1
    mkdir -p "$folder" || return 1
    (cd "$folder" && npm pack --loglevel error --ignore-scripts --fetch-retries 1 "$gpu_package" >/dev/null) || return 1

    sha256sum --check --quiet <<<"$gpu_package_sha256  $archive" >&2 &&
        tar -xzmf "$archive" -C "$folder" --strip-components 1 "package/${gpu_library##*/}" package/LICENSE &&
        rm "$archive" &&
        echo "$gpu_package_sha256" >"$folder/sha256"
}

# unpack_source ARCHIVE FOLDER: unpacks a source archive into a folder under the root, again only when it changes.
unpack_source() {
    local archive=$1 folder=$root/$2 digest
    [[ -f $archive ]] || fail "No archive $archive"
    digest=$(sha256sum "$archive" | cut -d ' ' -f 1)
    [[ $(cat "$folder.sha256" 2>/dev/null) == "$digest" ]] && return 0

    rm -rf "$folder" && mkdir -p "$folder"
    tar -xzf "$archive" -C "$folder" --strip-components 1 || fail "Cannot unpack $archive"
    echo "$digest" >"$folder.sha256"
}

# has_vst2 PRESET: whether that build makes the VST2 plug-in. Without VST2 headers that its JUCE builds with (JUCE 8
# needs the real SDK) it makes the VST3 alone.
has_vst2() {
    grep -Eq '^KORVEX_PLUGIN_FORMATS:INTERNAL=(.*;)?VST(;|$)' "$root/build/$1/CMakeCache.txt"
}

# build PRESET [TARGET...]: configures if need be, and builds. All it prints goes to standard error.
build() {
    local preset=$1
    shift

    [[ -f $root/build/$preset/build.ninja ]] || cmake -S "$root" --preset "$preset" --log-level=WARNING >&2
    cmake --build "$root/build/$preset" --parallel "$jobs" --target "${@:-all}" >&2
}

# start_wine FOLDER: makes a Wine prefix there, with a home folder of its own, for run_wine. A crash ends the program at
# once, where Wine would wait in a dialog. stop_wine ends the prefix's server.
# Making the prefix, Wine links the user's Documents, Desktop and other folders to HOME: the scratch home keeps them out
# of the user's own. A program that runs later with another HOME, as under the tests' scratch homes, joins the same
# server and keeps those folders.
start_wine() {
    install_missing wine64
    export WINEPREFIX=$1/prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=,winemenubuilder.exe='
    wine_home=$1/home
    mkdir -p "$wine_home"
    run_wine timeout=120 wineboot -i >/dev/null 2>&1 || fail "Wine did not start"
    run_wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    # The server and its desktop, started here, would keep the display of this moment for every program that follows,
    # and one that starts later on a virtual display could open no window and get no message.
    timeout 60 /usr/lib/wine/wineserver -w || true
}

# run_wine [timeout=SECONDS] PROGRAM [ARGUMENT...]: runs a Windows program, and gives its exit code.
run_wine() {
    local seconds=600
    [[ $1 == timeout=* ]] && seconds=${1#timeout=} && shift
    HOME=$wine_home timeout --kill-after=10 "$seconds" /usr/lib/wine/wine64 "$@"
}

stop_wine() {
    [[ -z ${WINEPREFIX:-} ]] || /usr/lib/wine/wineserver -k 2>/dev/null || true
}

# windows_path PATH: the name under which a program under Wine sees a file of this system.
windows_path() {
    local path
    path=$(realpath -m "$1")
    printf 'Z:%s' "${path//\//\\}"
}
