# Cross-builds for 64-bit ARM Linux on a Debian machine: the cross compiler from
# crossbuild-essential-arm64, the arm64 libraries from multiarch packages (":arm64") in
# /usr/lib/aarch64-linux-gnu, and programs run through qemu-aarch64 (CTest and custom commands).
# scripts/build-arm64 installs all of it and builds with this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch keeps the arm64 libraries beside the build machine's under /, so there is no sysroot:
# the library architecture above picks the arm64 folders, and the build machine's are never used.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu
    /usr/lib/x86_64-linux-gnu/cmake /usr/include/x86_64-linux-gnu)

# pkg-config reads the arm64 .pc files, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# libc6:arm64 puts the arm64 loader in /lib, so qemu needs no prefix to find it.
find_program(GK_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${GK_QEMU_AARCH64})
