# Shared by scripts/test, scripts/bench and scripts/run: packages, builds, the Wine prefix and the
# display. Source it; functions only, no work at load time.

FELBIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Two checkouts of the tree share the compiler cache: paths below the root are hashed relative to
# it, and the working folder of a compilation with debug information does not count.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$FELBIX_ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

FELBIX_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config locales python3
  wine wine64 wine64-tools libwine-dev xvfb xauth
  zlib1g-dev libminizip-dev libdevil-dev libgloox-dev libcal3d12-dev libboost-dev
  prosody
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # The house style's formatter (scripts/check-format).
  clang-format
  liblitehtml-dev libgumbo-dev libpcre2-dev libfuzzylite-dev
  fonts-wqy-microhei imagemagick liblua5.4-dev perl
  # The window manager some window tests run under (testing/run-with-openbox); xprop sees it ready.
  openbox x11-utils
  # Clicks through the X server, as a user's (testing/DisplayClick.h).
  xdotool
  # Benchmark comparison only: bench/GifBench.cpp times it beside our animated GIF export.
  gifsicle
  # Benchmark comparison only: bench/FoundationBench.cpp times libcrypto's MD5 beside ours.
  libssl-dev
)

log() { printf '\033[1;36m==> %s\033[0m\n' "$*" >&2; }

# Installs what is missing from Debian's archive; refreshes the package lists once, only when
# something must be installed.
ensure_packages() {
  local missing=()
  local p
  for p in "${FELBIX_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    # The XMPP server's package may start its system service with the default configuration,
    # which listens on every interface: ours run only with a throw-away configuration.
    if [[ " ${missing[*]} " == *" prosody "* ]]; then
      $sudo invoke-rc.d prosody stop >/dev/null 2>&1 || true
    fi
  fi
  # Wine reads the host charset from the C library's locale: file names and console text are
  # Chinese, so the program runs under zh_CN.UTF-8 (GetACP() is then 936).
  if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
    log "generating the zh_CN.UTF-8 locale"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "zh_CN.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
  fi
}

# configure_build <native|wine|wine-release|bench|fuzz|tsan>
configure_build() {
  local kind=$1 dir="$FELBIX_ROOT/build/$1"
  local args=(-G Ninja -S "$FELBIX_ROOT" -B "$dir")
  case $kind in
    wine) args+=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_TOOLCHAIN_FILE="$FELBIX_ROOT/cmake/wine-toolchain.cmake") ;;
    # The optimised Winelib build the benchmarks run on; the tests stay on the Debug build.
    wine-release) args+=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$FELBIX_ROOT/cmake/wine-toolchain.cmake") ;;
    native) args+=(-DCMAKE_BUILD_TYPE=Debug) ;;
    bench) args+=(-DCMAKE_BUILD_TYPE=Release -DFELBIX_SANITIZE=OFF -DFELBIX_BENCH=ON) ;;
    # libFuzzer comes with clang: the fuzz targets and the replay of their corpora.
    fuzz) args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                 -DFELBIX_SANITIZE=OFF -DFELBIX_FUZZ=ON) ;;
    # The threaded parts and their tests under the thread sanitizer.
    tsan) args+=(-DCMAKE_BUILD_TYPE=Debug -DFELBIX_SANITIZE=OFF -DFELBIX_TSAN=ON) ;;
  esac
  mkdir -p "$FELBIX_ROOT/build"
  forget_moved_configuration "$dir"
  [ -f "$dir/CMakeCache.txt" ] || log "configuring build/$kind"
  cmake "${args[@]}" >"$FELBIX_ROOT/build/$kind.configure.log" 2>&1 || {
    cat "$FELBIX_ROOT/build/$kind.configure.log" >&2
    return 1
  }
}

# A checkout moved or copied elsewhere brings its build folders along, configured for the old
# place, which CMake refuses to reuse: their configuration is dropped here (the objects stay, and
# the compiler cache answers for the sources that did not change), so they are configured for
# this place.
forget_moved_configuration() {
  local dir=$1 was
  [ -f "$dir/CMakeCache.txt" ] || return 0
  was=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$dir/CMakeCache.txt")
  [ -n "$was" ] && [ "$(cd "$was" 2>/dev/null && pwd -P)" = "$(cd "$dir" && pwd -P)" ] && return 0
  log "build/${dir##*/} was configured in ${was:-another place}: configuring it again here"
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
}

# build <kind> [targets…]: everything of the build, or only the targets named.
build() {
  local kind=$1
  shift
  log "building build/$kind${*:+ ($*)}"
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$FELBIX_ROOT/build/$kind" "${targets[@]}" -- -j"$(nproc)"
}

# Wine's programs are started through the loader in /usr/lib/wine ("wine64 wineboot"), not the
# command links in /usr/bin, which depend on the system's alternatives being set up.
# FELBIX_PREFIX names another prefix (scripts/run's, or a second client's); the default is the one
# the tests use.
wine_env() {
  export PATH="/usr/lib/wine:$PATH"
  export WINEPREFIX="${FELBIX_PREFIX:-$FELBIX_ROOT/build/wine/wineprefix}"
  export WINEDEBUG=-all
  export LC_ALL=zh_CN.UTF-8
  # No prompts for the .NET and browser add-ons while the prefix is made.
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

# Faces the pages and the program name; all resolve to the CJK face from Debian, so Chinese
# text shows as characters, not boxes.
FELBIX_FONT_FACES=(SimSun 宋体 NSimSun 新宋体 SimHei 黑体 "Microsoft YaHei" 微软雅黑 Tahoma "MS Shell Dlg"
  "MS Shell Dlg 2")
FELBIX_CJK_FACE="WenQuanYi Micro Hei"

ensure_prefix() {
  wine_env
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log "creating the Wine prefix"
    # Wine makes the prefix's own folder, not the folders above it (a fresh clone has no build/wine).
    mkdir -p "$(dirname "$WINEPREFIX")"
    wine64 wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  ensure_font_replacements
}

# Idempotent: a prefix gets the mappings once (a stamp in it records the list applied), an older
# prefix without them gets them on its next use.
ensure_font_replacements() {
  local stamp="$WINEPREFIX/.felbix-font-replacements" want face
  want="${FELBIX_FONT_FACES[*]}=$FELBIX_CJK_FACE"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && return 0
  log "mapping the page fonts to $FELBIX_CJK_FACE"
  local reg
  reg=$(mktemp --suffix=.reg)
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in "${FELBIX_FONT_FACES[@]}"; do
      printf '"%s"="%s"\r\n' "$face" "$FELBIX_CJK_FACE"
    done
  } | { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$reg"
  # The host's root is drive Z: in every prefix.
  if wine64 reg import "Z:${reg//\//\\}" >/dev/null 2>&1; then
    echo "$want" >"$stamp"
  fi
  wineserver -w
  rm -f "$reg"
}

FELBIX_STARTED_XVFB=""
FELBIX_STARTED_WINESERVER=()

# Starts Xvfb on a free display when there is none; Xvfb picks the number itself, so runs side by
# side never race for one.
ensure_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  FELBIX_STARTED_XVFB=$!
  # Programs started under this script (a second prefix of a test) see that the display is ours.
  export FELBIX_OWN_DISPLAY=1
  local n=""
  read -r -t 20 n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
  # A desktop session has X resources; a bare Xvfb has none, and Xlib then looks for its resource
  # files again on every font selection (about 7 us each under Wine). An empty file of ours, as a
  # session's resources, keeps text drawing at a desktop's cost.
  mkdir -p "$FELBIX_ROOT/build"
  : >"$FELBIX_ROOT/build/x-resources"
  export XENVIRONMENT="$FELBIX_ROOT/build/x-resources"
}

# Keeps one wineserver for the whole run and brings up the prefix's own services now, so they
# are not started by (and do not inherit the output pipes of) the first test.
start_wineserver() {
  wine_env
  match_window_manager
  # One may be running for this prefix already (an earlier run that was cut short): reuse it.
  wineserver -p 2>/dev/null || true
  local prefix
  for prefix in "${FELBIX_STARTED_WINESERVER[@]}"; do
    [ "$prefix" = "$WINEPREFIX" ] && break
  done
  [ "${prefix:-}" = "$WINEPREFIX" ] || FELBIX_STARTED_WINESERVER+=("$WINEPREFIX")
  wine64 wineboot >/dev/null 2>&1 </dev/null
  # The desktop window's process (explorer.exe) starts with the first program that makes a window:
  # rundll32 makes one, here with no output to hand down.
  wine64 rundll32.exe user32.dll,GetDesktopWindow >/dev/null 2>&1 </dev/null || true
}

# Wine leaves its windows unmanaged on a display without a window manager (each hidden top-level
# window would otherwise wait about two seconds for a manager that never answers) and lets a
# manager place and raise them where one runs. Our own Xvfb has none; a display the user gave is
# asked on every start, so a manager started or stopped between two runs is followed. Written only
# on a change.
match_window_manager() {
  local want=N stamp="$WINEPREFIX/.felbix-managed"
  if [ -z "$FELBIX_STARTED_XVFB" ] && [ -z "${FELBIX_OWN_DISPLAY:-}" ] && display_has_window_manager; then
    want=Y
  fi
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && return 0
  log "the display has $([ "$want" = Y ] && echo a || echo no) window manager: Wine's windows are $([ "$want" = Y ] && echo managed || echo unmanaged)"
  if wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$want" /f >/dev/null 2>&1; then
    echo "$want" >"$stamp"
  fi
  # The write's own session brought up the prefix's desktop process, which reads the setting once,
  # at its start: that session ends here, so the next one's desktop runs with the new setting. A
  # managed desktop on a display without a manager waits about two seconds to hide its tray window
  # when the last tray icon goes, and every program that ends with a tray icon waits with it.
  wineserver -k 2>/dev/null || true
}

# A running manager announces itself as the window the root's _NET_SUPPORTING_WM_CHECK names,
# which names itself in turn; a manager that ended leaves the root's property pointing at nothing.
display_has_window_manager() {
  local check self
  check=$(xprop -root -notype 32x ' $0\n' _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk 'NF == 2 { print $2 }')
  [ -n "$check" ] || return 1
  self=$(xprop -id "$check" -notype 32x ' $0\n' _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk 'NF == 2 { print $2 }')
  [ "$self" = "$check" ]
}

# Stops what this script started; safe to call more than once.
stop_started() {
  local prefix
  for prefix in "${FELBIX_STARTED_WINESERVER[@]}"; do
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
  FELBIX_STARTED_WINESERVER=()
  if [ -n "$FELBIX_STARTED_XVFB" ]; then
    kill "$FELBIX_STARTED_XVFB" 2>/dev/null || true
    wait "$FELBIX_STARTED_XVFB" 2>/dev/null || true
    FELBIX_STARTED_XVFB=""
  fi
}
