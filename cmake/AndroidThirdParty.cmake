# Third-party libraries of Android builds that the NDK does not have. Each is fetched at
# configure time, pinned by version and SHA-256 (a download whose hash differs stops the
# configure step), and built with the NDK toolchain as a static library; nothing of them is
# kept in the repository. android/README.md says why each is here and what the NDK or the
# platform gives instead of the rest (zlib, GLES2, log, android, sound, HTTP and TLS).
#
# Defines: zorblix_pugixml, zorblix_sqlite3, zorblix_png, zorblix_jpeg, zorblix_freetype.
include(FetchContent)
include(ExternalProject)

# pugixml: the property-list reader.
FetchContent_Declare(zorblix_pugixml_src
  URL https://github.com/zeux/pugixml/releases/download/v1.14/pugixml-1.14.tar.gz
  URL_HASH SHA256=2f10e276870c64b1db6809050a75e11a897a8d7456c4be5c6b2e35a11168a015)
set(PUGIXML_BUILD_TESTS OFF CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(zorblix_pugixml_src)
add_library(zorblix_pugixml INTERFACE)
target_link_libraries(zorblix_pugixml INTERFACE pugixml::pugixml)

# SQLite: the key-value store's file. Only its amalgamation (sqlite3.c) is compiled.
FetchContent_Declare(zorblix_sqlite_src
  URL https://www.sqlite.org/2024/sqlite-autoconf-3450100.tar.gz
  URL_HASH SHA256=cd9c27841b7a5932c9897651e20b86c701dd740556989b01ca596fcfa3d49a0a)
FetchContent_MakeAvailable(zorblix_sqlite_src)
add_library(zorblix_sqlite3 STATIC ${zorblix_sqlite_src_SOURCE_DIR}/sqlite3.c)
target_include_directories(zorblix_sqlite3 PUBLIC ${zorblix_sqlite_src_SOURCE_DIR})
# One connection on one thread; nothing loads extensions.
target_compile_definitions(zorblix_sqlite3 PRIVATE
  SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)

# libpng: pictures in and out (links the NDK's zlib).
FetchContent_Declare(zorblix_png_src
  URL https://download.sourceforge.net/libpng/libpng-1.6.43.tar.xz
  URL_HASH SHA256=6a5ca0652392a2d7c9db2ae5b40210843c0bbc081cbd410825ab00cc59f14a6c)
set(PNG_SHARED OFF CACHE BOOL "" FORCE)
set(PNG_STATIC ON CACHE BOOL "" FORCE)
set(PNG_TESTS OFF CACHE BOOL "" FORCE)
set(PNG_EXECUTABLES OFF CACHE BOOL "" FORCE)
set(PNG_TOOLS OFF CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
# The NEON filters' assembly is the part of libpng that breaks with NDK toolchains; the C
# filters are fast enough for pictures decoded once.
set(PNG_ARM_NEON off CACHE STRING "" FORCE)
FetchContent_MakeAvailable(zorblix_png_src)
add_library(zorblix_png INTERFACE)
target_link_libraries(zorblix_png INTERFACE png_static ZLIB::ZLIB)
target_include_directories(zorblix_png INTERFACE
  ${zorblix_png_src_SOURCE_DIR} ${zorblix_png_src_BINARY_DIR})

# libjpeg-turbo: JPEG pictures and the shared screenshot. Its build expects to be the top
# project, so it runs as its own CMake build with the same NDK toolchain and ABI.
set(ZORBLIX_JPEG_PREFIX ${CMAKE_BINARY_DIR}/third_party/libjpeg-turbo)
ExternalProject_Add(zorblix_jpeg_build
  URL https://github.com/libjpeg-turbo/libjpeg-turbo/releases/download/3.0.1/libjpeg-turbo-3.0.1.tar.gz
  URL_HASH SHA256=22429507714ae147b3acacd299e82099fce5d9f456882fc28e252e4579ba2a75
  PREFIX ${ZORBLIX_JPEG_PREFIX}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
    -DANDROID_ABI=${ANDROID_ABI}
    -DANDROID_PLATFORM=${ANDROID_PLATFORM}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_INSTALL_LIBDIR=lib
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
    -DENABLE_SHARED=OFF
    -DENABLE_STATIC=ON
    -DWITH_TURBOJPEG=OFF
  BUILD_BYPRODUCTS <INSTALL_DIR>/lib/libjpeg.a)
ExternalProject_Get_Property(zorblix_jpeg_build INSTALL_DIR)
file(MAKE_DIRECTORY ${INSTALL_DIR}/include)
add_library(zorblix_jpeg STATIC IMPORTED GLOBAL)
set_target_properties(zorblix_jpeg PROPERTIES
  IMPORTED_LOCATION ${INSTALL_DIR}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${INSTALL_DIR}/include)
add_dependencies(zorblix_jpeg zorblix_jpeg_build)

# FreeType: labels in the system fonts of /system/fonts.
FetchContent_Declare(zorblix_freetype_src
  URL https://download.savannah.gnu.org/releases/freetype/freetype-2.13.2.tar.xz
  URL_HASH SHA256=12991c4e55c506dd7f9b765933e62fd2be2e06d421505d7950a132e4f1bb484d)
set(FT_DISABLE_BZIP2 ON CACHE BOOL "" FORCE)
set(FT_DISABLE_PNG ON CACHE BOOL "" FORCE)
set(FT_DISABLE_HARFBUZZ ON CACHE BOOL "" FORCE)
set(FT_DISABLE_BROTLI ON CACHE BOOL "" FORCE)
set(FT_REQUIRE_ZLIB ON CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(zorblix_freetype_src)
add_library(zorblix_freetype INTERFACE)
target_link_libraries(zorblix_freetype INTERFACE freetype)
