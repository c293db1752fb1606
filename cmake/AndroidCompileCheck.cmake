# Every Android-only C++ source is compiled in every desktop build, against the NDK-facing
# headers that Debian packages from the Android platform sources (android/asset_manager.h,
# asset_manager_jni.h, log.h) and the JDK's jni.h, with our warnings as errors; what links
# on Linux is linked too (the system-log redirect, against Debian's liblog). A source that
# stops compiling therefore fails `make test` here, long before anyone builds the APK.
find_path(ZORBLIX_NDK_HEADERS android/asset_manager_jni.h
  PATHS /usr/include/android NO_DEFAULT_PATH
  DOC "NDK-facing Android headers (Debian: android-platform-frameworks-native-headers)")
find_library(ZORBLIX_ANDROID_LIBLOG NAMES log
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android NO_DEFAULT_PATH
  DOC "Android's liblog built for Linux (Debian: android-liblog)")
if(NOT ZORBLIX_NDK_HEADERS OR NOT ZORBLIX_ANDROID_LIBLOG OR
   NOT EXISTS ${ZORBLIX_NDK_HEADERS}/android/log.h)
  message(FATAL_ERROR "The Android compile check needs Debian's android-platform-frameworks-"
                      "native-headers and android-liblog-dev (scripts/setup-deps installs them)")
endif()

set(ZORBLIX_ANDROID_HOST_DIR ${PROJECT_SOURCE_DIR}/android/app/src/main/cpp)
file(GLOB ZORBLIX_ANDROID_HOST_SOURCES CONFIGURE_DEPENDS ${ZORBLIX_ANDROID_HOST_DIR}/*.cpp)
file(GLOB ZORBLIX_ANDROID_NDK_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/engine/platform/android/ndk/*.cpp)

add_library(android_compile_check OBJECT ${ZORBLIX_ANDROID_NDK_SOURCES}
                                         ${ZORBLIX_ANDROID_HOST_SOURCES})
target_include_directories(android_compile_check SYSTEM PRIVATE ${ZORBLIX_NDK_HEADERS})
target_link_libraries(android_compile_check PRIVATE game qvos_android engine_android_jni)
zorblix_target_warnings(android_compile_check)
target_compile_options(android_compile_check PRIVATE -Werror)

add_library(android_liblog_link_check SHARED
  ${PROJECT_SOURCE_DIR}/engine/platform/android/ndk/LogcatRedirect.cpp)
target_include_directories(android_liblog_link_check SYSTEM PRIVATE ${ZORBLIX_NDK_HEADERS})
zorblix_include_root(android_liblog_link_check BASE .
                     PATHS engine/platform/android/ndk/LogcatRedirect.h)
target_link_libraries(android_liblog_link_check PRIVATE ${ZORBLIX_ANDROID_LIBLOG}
                                                        Threads::Threads)
target_link_options(android_liblog_link_check PRIVATE -Wl,--no-undefined)
zorblix_target_warnings(android_liblog_link_check)

# The check as a test too, so a test run names it: rebuilding both targets is a no-op when the
# build above compiled them, and fails when an Android-only source no longer compiles.
add_test(NAME AndroidCompileCheck
         COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR}
                 --target android_compile_check android_liblog_link_check)
set_tests_properties(AndroidCompileCheck PROPERTIES TIMEOUT 600)
