# The JDK behind the Java activity bridge: javac and jar build the stand-in activity, libjvm hosts
# it in the desktop host and in the tests.
#
# JAVA_HOME may be unset: then the JDK is the one the `javac` on the PATH belongs to (its real
# path, through the alternatives links), so the compiler and the VM always come from one JDK.
#
# A cross build has no Java VM for its target (GK_JAVA_VM is off): it takes only the JNI headers
# from the build machine's JDK, which hold no machine code. Their one machine-dependent part,
# linux/jni_md.h, sizes jlong by _LP64 and signs jbyte explicitly, so it is the same on x86-64 and
# 64-bit ARM. Without the VM there is no activity jar, no desktop host and no suite that starts a VM.
if(CMAKE_CROSSCOMPILING)
  set(gk_java_vm_default OFF)
else()
  set(gk_java_vm_default ON)
endif()
option(GK_JAVA_VM "Build the Java activity, the desktop host and the tests that start a Java VM"
       ${gk_java_vm_default})

if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(GK_JAVAC_ON_PATH javac)
  if(GK_JAVAC_ON_PATH)
    get_filename_component(gk_javac_real "${GK_JAVAC_ON_PATH}" REALPATH)
    get_filename_component(gk_jdk_bin "${gk_javac_real}" DIRECTORY)
    get_filename_component(JAVA_HOME "${gk_jdk_bin}" DIRECTORY)
  endif()
endif()

if(NOT GK_JAVA_VM)
  find_path(GK_JNI_INCLUDE_DIR jni.h HINTS ${JAVA_HOME}/include $ENV{JAVA_HOME}/include
            PATHS /usr/lib/jvm/default-java/include REQUIRED)
  find_path(GK_JNI_MD_INCLUDE_DIR jni_md.h HINTS ${GK_JNI_INCLUDE_DIR}/linux REQUIRED)
  set(JNI_INCLUDE_DIRS ${GK_JNI_INCLUDE_DIR} ${GK_JNI_MD_INCLUDE_DIR})
  add_library(JNI::JNI INTERFACE IMPORTED)
  target_include_directories(JNI::JNI INTERFACE ${JNI_INCLUDE_DIRS})
  # Without a VM the callers find none; gk_jvm_environment and gk_add_jvm_test_suite do nothing.
  function(gk_jvm_environment out)
    set(${out} "" PARENT_SCOPE)
  endfunction()
  function(gk_add_jvm_test_suite name)
  endfunction()
  return()
endif()

find_package(Java 11 REQUIRED COMPONENTS Development)
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)

# Where the stand-in activity's jar is built (bridge/CMakeLists.txt makes it).
set(GK_JAVA_OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)
set(GK_BRIDGE_JAR ${GK_JAVA_OUTPUT_DIR}/glimmerknot-activity.jar)
set(GK_BRIDGE_JAR_TARGET glimmerknot-activity)

# Leaks inside the JDK's own libraries (the VM keeps its allocations until the process ends) are
# not ours; leak checking stays on for everything else in a process that hosts the VM.
set(GK_JVM_LSAN_SUPPRESSIONS ${CMAKE_BINARY_DIR}/jvm-lsan.supp)
file(WRITE ${GK_JVM_LSAN_SUPPRESSIONS}
  "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\nleak:libnio.so\nleak:libnet.so\n"
  "leak:libjimage.so\nleak:libverify.so\n" ${GK_WINDOW_LSAN_LINES})

# gk_jvm_environment(<out-var>)
# The environment a process that starts the Java VM needs: the jar, and under the sanitizers the
# options that let the VM run. The VM handles SIGSEGV itself (implicit null checks, safepoints), so
# AddressSanitizer leaves that signal to it; such processes may also draw (GK_DRAWING_ASAN_OPTIONS).
function(gk_jvm_environment out)
  set(env GK_BRIDGE_JAR=${GK_BRIDGE_JAR})
  if(GK_SANITIZE)
    list(APPEND env
      ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:${GK_DRAWING_ASAN_OPTIONS}
      LSAN_OPTIONS=suppressions=${GK_JVM_LSAN_SUPPRESSIONS}
      UBSAN_OPTIONS=print_stacktrace=1)
  endif()
  set(${out} ${env} PARENT_SCOPE)
endfunction()

# gk_add_jvm_test_suite(<name> SOURCES ... LIBS ... [ENVIRONMENT VAR=value ...])
# A test suite whose process starts the Java VM with the stand-in activity once, before its first
# test (tests/support/JavaVmEnvironment), with the game library's callbacks bound.
function(gk_add_jvm_test_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  gk_jvm_environment(jvm_env)
  # The VM checks every JNI call the tests make. The suite's own entries come last and win (a
  # suite may bring an activity jar of its own).
  gk_add_test_suite(${name}
    SOURCES ${ARG_SOURCES}
    LIBS ${ARG_LIBS} gk_jvm_test_support
    ENVIRONMENT ${jvm_env} GK_JVM_OPTIONS=-Xcheck:jni ${ARG_ENVIRONMENT})
  add_dependencies(${name} ${GK_BRIDGE_JAR_TARGET})
endfunction()
