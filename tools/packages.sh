# Sourced by run.sh and test.sh: installs the Debian packages given that are missing.
need_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake make g++ pkg-config zlib1g-dev libfltk1.3-dev libstb-dev)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xdotool imagemagick x11-utils)
# The benchmarks; Mesa's EGL and OpenGL files (llvmpipe comes with libgl1-mesa-dri) for the
# device's comparison with llvmpipe, which is built only where they are installed.
BENCH_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libegl-dev libopengl-dev libgl1-mesa-dri)
