# Shared by the Windows scripts: the test programs that run under Wine, and the libraries that the Windows build
# links, cross-built as static libraries from Debian's own source packages. Sourced after common.sh. Each recipe
# builds one package into $deps_prefix; a package is built again only when its version, its recipe, the compiler or a
# package that it builds on has changed.

# The test programs that scripts/build-windows builds and scripts/test --windows runs: those of the libraries with no
# view, the processor's, and those of the look, the widgets, the formatted text, the panels, the settings views, the
# analyser, the capture views, the assistant, the exchange views, the browsers and the editor, the plug-ins played
# as a host's audio thread plays them, and what the plug-ins' texts play.
windows_tests=(platform halden_core halden_dsp ml_lib_runtime ml_lib_tensor ml_lib_training korvex_product lumen
    korvex_modules korvex_engine korvex_presets korvex_settings korvex_tracing korvex_processor ui_look ui_widgets
    ui_markup ui_panels ui_settings ui_analyser ui_capture ui_assistant ui_exchange ui_browsers ui_editor realtime
    plugin)
windows_tests+=(wine_script) # scripts/wine's own: a crash fails, an exit code comes through

# The Linux test programs that scripts/test --windows runs after them, which hold the Windows build against this one:
# the renders of both plug-ins, and the editor in a window.
windows_checks=(wine)

deps_folder=$root/build/windows/deps
deps_prefix=$deps_folder/prefix
deps_target=x86_64-w64-mingw32
deps_cc=$deps_target-gcc-posix
deps_cxx=$deps_target-g++-posix

# Debian's versions, pinned: the build must not change under us when the archive moves on.
declare -A deps_version=(
    [zlib]=1:1.2.13.dfsg-1
    [libpng1.6]=1.6.39-2+deb12u5
    [libjpeg-turbo]=1:2.1.5-2
    [libsoxr]=0.1.3-4
    [simdjson]=3.0.1-1
    [openssl]=3.0.20-1~deb12u2
    [sqlcipher]=3.4.1-2
    [blis]=0.9.0-1
    [googletest]=1.12.1-0.2
    [nlohmann-json3-dev]=3.11.2-2
    [libconcurrentqueue-dev]=1.0.3+ds-1
)

# What each package builds on; its key covers theirs.
declare -A deps_needs=([libpng1.6]=zlib [sqlcipher]=openssl)

# The MD5 of BLIS's upstream archive, as its Debian source package 0.9.0-1 names it.
blis_archive_md5=b39045e450d612f712365b2f4bc16f18

# The folder of Debian packages that the pinned ones are taken from (scripts/build-windows --debian), with their digests
# in its SHA256SUMS; empty for none, when they come from Debian's archive.
debian_folder=

# enable_source_packages: lets apt fetch source packages, once. It changes the system's apt configuration.
enable_source_packages() {
    local sources=/etc/apt/sources.list.d/debian.sources sudo=()
    ((EUID == 0)) || sudo=(sudo)
    grep -qs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list "$sources" && return 0
    [[ -f $sources ]] || fail "No deb-src entry, and no $sources to add one to"

    echo "Enabling Debian's source packages" >&2
    "${sudo[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
    "${sudo[@]}" apt-get update -qq >&2
}

# debian_file NAME: the file by which a pinned package is known: its .dsc, or the .deb of one whose headers are taken.
# Fails for a package that does not come from Debian.
debian_file() {
    local name=$1 recipe
    recipe=$(declare -f "recipe_$name")
    if [[ $recipe == *unpack_debian_source* ]]; then
        echo "${name}_${deps_version[$name]#*:}.dsc"
    elif [[ $recipe == *unpack_headers* ]]; then
        echo "${name}_${deps_version[$name]#*:}_all.deb"
    else
        return 1
    fi
}

# check_digest FILE: fails unless a file copied from the folder has the digest that the folder's SHA256SUMS gives it.
check_digest() {
    local file=$1 name=${1##*/} expected
    expected=$(awk -v name="$name" '$2 == name || $2 == "*" name { print $1 }' "$debian_folder/SHA256SUMS")
    [[ -n $expected ]] || fail "$debian_folder/$name has no digest in $debian_folder/SHA256SUMS"
    if [[ $(sha256sum <"$file" | cut -d ' ' -f 1) != "$expected" ]]; then
        rm -f "$file"
        fail "$debian_folder/$name does not match its digest in $debian_folder/SHA256SUMS: the file is damaged or" \
            "was changed. Put back the pinned file, or move the pin (see the README)"
    fi
}

# take_debian_package NAME: puts a pinned package's files into the cache from the folder, each checked against its
# digest. Where there is no folder, or it lacks the package, the recipe fetches the package from Debian's archive.
take_debian_package() {
    local name=$1 main file
    main=$(debian_file "$name") || return 0
    local cache=$deps_folder/sources
    mkdir -p "$cache"

    if [[ -z $debian_folder || ! -f $debian_folder/$main ]]; then
        [[ -z $debian_folder ]] || echo "$debian_folder has no $main: fetching it from Debian's archive" >&2
        [[ $main != *.dsc || -f $cache/$main ]] || enable_source_packages
        return 0
    fi
    [[ -f $debian_folder/SHA256SUMS ]] || fail "$debian_folder has no SHA256SUMS to check its packages against"

    cp "$debian_folder/$main" "$cache/$main" && chmod u+w "$cache/$main"
    check_digest "$cache/$main"
    [[ $main == *.dsc ]] || return 0
    # The files that the checked .dsc names, which dpkg-source unpacks.
    for file in $(awk '/^Checksums-Sha256:/ { take = 1; next } /^[^ ]/ { take = 0 } take { print $3 }' "$cache/$main"); do
        [[ -f $debian_folder/$file ]] || fail "$debian_folder has $main but not the $file that it names"
        cp "$debian_folder/$file" "$cache/$file" && chmod u+w "$cache/$file"
        check_digest "$cache/$file"
    done
}

# unpack_debian_source NAME: fetches a pinned source package into the cache, unless it is there, and unpacks it into
# the current folder.
unpack_debian_source() {
    local name=$1 version=${deps_version[$1]}
    local dsc=$deps_folder/sources/${name}_${version#*:}.dsc
    mkdir -p "$deps_folder/sources"
    [[ -f $dsc ]] || (cd "$deps_folder/sources" && apt-get source --download-only -qq "$name=$version" 2>&1 |
        grep -v unsandboxed >&2 || true)
    [[ -f $dsc ]] || fail "Could not fetch the source package $name $version"
    dpkg-source --no-check -x "$dsc" source >/dev/null
}

# unpack_headers PACKAGE: puts the headers and CMake files of a Debian -dev package into the prefix.
unpack_headers() {
    local name=$1 version=${deps_version[$1]}
    local deb=$deps_folder/sources/${name}_${version#*:}_all.deb
    mkdir -p "$deps_folder/sources"
    [[ -f $deb ]] || (cd "$deps_folder/sources" && apt-get download -qq "$name=$version" 2>&1 |
        grep -v unsandboxed >&2 || true)
    [[ -f $deb ]] || fail "Could not fetch the package $name $version"
    dpkg-deb -x "$deb" package
    cp -r package/usr/include/. "$deps_prefix/include/"
    if [[ -d package/usr/share/cmake ]]; then
        mkdir -p "$deps_prefix/lib/cmake"
        cp -r package/usr/share/cmake/. "$deps_prefix/lib/cmake/"
    fi
}

# write_pkg_config NAME VERSION LIBRARIES: the pkg-config file by which the build finds a static library. Its paths
# start from the file's own folder, so that the prefix still serves once it is moved or restored elsewhere.
write_pkg_config() {
    mkdir -p "$deps_prefix/lib/pkgconfig"
    printf '%s\n' 'prefix=${pcfiledir}/../..' "Name: $1" "Description: $1" "Version: $2" 'Cflags: -I${prefix}/include' \
        "Libs: -L\${prefix}/lib $3" >"$deps_prefix/lib/pkgconfig/$1.pc"
}

cmake_for_windows() {
    cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WindowsToolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$deps_prefix" -DKORVEX_WINDOWS_PREFIX="$deps_prefix" -DBUILD_SHARED_LIBS=OFF "$@"
}

recipe_zlib() {
    unpack_debian_source zlib
    # Debian's source leaves out zlib's Windows makefiles; the library is its C files in the top folder.
    local file
    for file in source/*.c; do
        "$deps_cc" -O2 -c "$file" -o "$(basename "$file" .c).o"
    done
    "$deps_target-ar" rcs "$deps_prefix/lib/libz.a" ./*.o
    install -m 644 source/zlib.h source/zconf.h "$deps_prefix/include/"
    write_pkg_config zlib 1.2.13 -lz
}

recipe_libpng1.6() {
    unpack_debian_source libpng1.6
    cmake_for_windows -S source -B build -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="$deps_prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps_prefix/include" >/dev/null
    cmake --build build --parallel "$jobs" --target png_static
    install -m 644 source/png.h source/pngconf.h build/pnglibconf.h "$deps_prefix/include/"
    install -m 644 build/libpng16.a "$deps_prefix/lib/libpng.a"
    write_pkg_config libpng 1.6.39 "-lpng -lz"
}

recipe_libjpeg-turbo() {
    unpack_debian_source libjpeg-turbo
    cmake_for_windows -S source -B build -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
        -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
    cmake --build build --parallel "$jobs" --target jpeg-static
    install -m 644 source/jpeglib.h source/jmorecfg.h source/jerror.h build/jconfig.h "$deps_prefix/include/"
    install -m 644 build/libjpeg.a "$deps_prefix/lib/"
    write_pkg_config libjpeg 2.1.5 -ljpeg
}

recipe_libsoxr() {
    unpack_debian_source libsoxr
    cmake_for_windows -S source -B build -DWITH_OPENMP=OFF -DBUILD_TESTS=OFF -DWITH_LSR_BINDINGS=OFF \
        -DBUILD_EXAMPLES=OFF >/dev/null
    cmake --build build --parallel "$jobs" --target install
    # The package writes no pkg-config file on Windows; the build looks soxr up by one.
    write_pkg_config soxr 0.1.3 -lsoxr
}

recipe_simdjson() {
    unpack_debian_source simdjson
    # Our objects hold copies of its inline functions: it is built as they are (see cmake/Compiler.cmake).
    "$deps_cxx" -O3 -std=c++17 -fno-ipa-ra -c source/singleheader/simdjson.cpp -o simdjson.o
    "$deps_target-ar" rcs "$deps_prefix/lib/libsimdjson.a" simdjson.o
    install -m 644 source/singleheader/simdjson.h "$deps_prefix/include/"
    mkdir -p "$deps_prefix/lib/cmake/simdjson"
    cat >"$deps_prefix/lib/cmake/simdjson/simdjsonConfig.cmake" <<'EOF'
get_filename_component(prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET simdjson::simdjson)
    add_library(simdjson::simdjson STATIC IMPORTED)
    set_target_properties(simdjson::simdjson PROPERTIES IMPORTED_LOCATION "${prefix}/lib/libsimdjson.a"
                          INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include")
endif()
EOF
}

recipe_openssl() {
    unpack_debian_source openssl
    (cd source && ./Configure mingw64 no-shared no-tests no-module --cross-compile-prefix="$deps_target-" \
        CC=gcc-posix --prefix="$deps_prefix" --libdir=lib >/dev/null &&
        make -j "$jobs" build_libs >/dev/null && make install_dev >/dev/null)
}

recipe_sqlcipher() {
    unpack_debian_source sqlcipher
    # Without the first variable, configure builds for Unix.
    (cd source && config_TARGET_EXEEXT=.exe ./configure --build=x86_64-pc-linux-gnu --host="$deps_target" \
        CC="$deps_cc" BUILD_CC=gcc --disable-shared --enable-static --enable-tempstore=yes --disable-tcl --disable-readline \
        --with-crypto-lib=openssl --prefix="$deps_prefix" \
        CFLAGS="-O2 -DSQLITE_HAS_CODEC -DSQLITE_TEMP_STORE=2 -I$deps_prefix/include" \
        LDFLAGS="-L$deps_prefix/lib" LIBS="-lcrypto -lws2_32 -lgdi32 -lcrypt32" >/dev/null &&
        make -j "$jobs" BEXE= libsqlcipher.la >/dev/null)
    install -m 644 source/.libs/libsqlcipher.a "$deps_prefix/lib/"
    mkdir -p "$deps_prefix/include/sqlcipher"
    install -m 644 source/sqlite3.h "$deps_prefix/include/sqlcipher/"
    write_pkg_config sqlcipher 3.4.1 "-lsqlcipher -lcrypto -lws2_32 -lgdi32 -lcrypt32"
}

recipe_blis() {
    local archive=${blis_archive:?The Windows build needs BLIS 0.9.0\'s archive: see --blis}
    [[ $(md5sum <"$archive") == "$blis_archive_md5  -" ]] || fail "$archive is not BLIS 0.9.0's archive"
    tar -xzf "$archive" && mv blis-0.9.0 source
    # MinGW's gcc calls its version "12-posix", which configure cannot compare.
    sed -i 's/-dumpversion)/-dumpversion | cut -d- -f1)/; s/-dumpfullversion)/-dumpfullversion | cut -d- -f1)/' \
        source/configure
    # Newer AMD processors would otherwise run the generic kernels, at a third of the speed.
    sed -i 's/if ( family != 0x19 ) return FALSE;/if ( family != 0x19 \&\& family != 0x1a ) return FALSE;/' \
        source/frame/base/bli_cpuid.c
    grep -q 'family != 0x1a' source/frame/base/bli_cpuid.c || fail "BLIS's processor check has moved"
    mkdir build
    (cd build && CC="$deps_cc" AR="$deps_target-ar" RANLIB="$deps_target-ranlib" ../source/configure \
        --disable-shared --enable-static --enable-cblas -t no --prefix="$deps_prefix" x86_64 \
        >/dev/null && make -j "$jobs" >/dev/null && make install >/dev/null)
    sed -i 's/ -lrt//' "$deps_prefix/share/pkgconfig/blis.pc" 2>/dev/null || true
}

recipe_googletest() {
    unpack_debian_source googletest
    # The test programs hold copies of its inline functions and templates: it is built as they are.
    cmake_for_windows -S source -B build -Dgtest_disable_pthreads=OFF -DCMAKE_CXX_FLAGS=-fno-ipa-ra >/dev/null
    cmake --build build --parallel "$jobs" --target install
}

# JUCE's own release, installed natively, so that its helper program is built once and the Windows build finds JUCE
# by its CMake package.
recipe_juce() {
    local juce=${juce_source:?The Windows build needs JUCE 7.0.5\'s release archive or folder: see --juce}
    if [[ -d $juce ]]; then
        cp -r "$juce" source
    else
        mkdir source && tar -xzf "$juce" -C source --strip-components 1
    fi
    grep -q 'project(JUCE VERSION 7\.' source/CMakeLists.txt || fail "$juce is not a JUCE 7 release"
    cmake -S source -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps_prefix" >/dev/null
    cmake --build build --target install >/dev/null
}

recipe_nlohmann-json3-dev() {
    unpack_headers nlohmann-json3-dev
}

recipe_libconcurrentqueue-dev() {
    unpack_headers libconcurrentqueue-dev
}

# The functions above that recipes call: a package's key covers those that its recipe calls.
deps_helpers=(unpack_debian_source unpack_headers write_pkg_config cmake_for_windows)

# deps_key NAME: what the cached build of a package depends on.
deps_key() {
    local name=$1 need helper recipe
    recipe=$(declare -f "recipe_$name")
    {
        echo "${deps_version[$name]}"
        echo "$recipe"
        for helper in "${deps_helpers[@]}"; do
            [[ ! $recipe =~ [^[:alnum:]_-]$helper[^[:alnum:]_-] ]] || declare -f "$helper"
        done
        "$deps_cc" --version | head -n 1
        for need in ${deps_needs[$name]:-}; do deps_key "$need"; done
    } | sha256sum | cut -c 1-16
}

# build_dependency NAME: builds a package unless its cached build is current. Its output goes to a log file.
build_dependency() {
    local name=$1 key
    key=$(deps_key "$name")
    [[ $(cat "$deps_folder/stamps/$name" 2>/dev/null) == "$key" ]] && return 0

    local work=$deps_folder/work/$name log=$deps_folder/logs/$name.log
    rm -rf "$work" "$deps_folder/stamps/$name"
    mkdir -p "$work" "$deps_folder/logs" "$deps_folder/stamps" "$deps_prefix/include" "$deps_prefix/lib"
    echo "Building $name ${deps_version[$name]} for Windows" >&2
    take_debian_package "$name"

    # Run apart, so that the first failing command ends the recipe.
    local status=0
    (cd "$work" && set -x && "recipe_$name") >"$log" 2>&1 &
    wait $! || status=$?

    if ((status != 0)); then
        tail -n 30 "$log" >&2
        fail "Building $name for Windows failed; see $log"
    fi

    rm -rf "$work"
    echo "$key" >"$deps_folder/stamps/$name"
}

# build_dependencies: every package, BLIS beside the others since it takes longest.
build_dependencies() {
    local name blis_job
    build_dependency blis &
    blis_job=$!

    # JUCE's version is its source's digest; without a source, the one built before serves.
    if [[ -n $juce_source ]]; then
        deps_version[juce]=$(if [[ -d $juce_source ]]; then
            find "$juce_source" -type f -printf '%P %s %T@\n' | sort | sha256sum
        else
            sha256sum <"$juce_source"
        fi | cut -c 1-16)
        mkdir -p "$deps_folder" && echo "${deps_version[juce]}" >"$deps_folder/juce-version"
    else
        deps_version[juce]=$(cat "$deps_folder/juce-version" 2>/dev/null || echo none)
    fi

    for name in juce zlib libpng1.6 libjpeg-turbo libsoxr simdjson openssl sqlcipher googletest nlohmann-json3-dev \
        libconcurrentqueue-dev; do
        build_dependency "$name"
    done

    wait "$blis_job" || fail "The Windows dependencies were not built"
}
