# The Windows half, cross-built with mingw-w64 (host/cmake/mingw-w64.cmake) and tested under Wine.
# Only Debian's sources and headers: nlohmann-json from /usr/include, GoogleTest from
# /usr/src/googletest, the Brotli decoder from Debian's source package (tools/fetch-win-sources.sh).
add_compile_options(-Wall -Wextra -Wpedantic)
# Windows 10 and later API, wide-character calls only.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE WIN32_LEAN_AND_MEAN
                        NOMINMAX)

# nlohmann-json is header-only: expose just its folder of the build machine's /usr/include.
set(nlohmann_dir "${CMAKE_CURRENT_BINARY_DIR}/nlohmann-include")
file(MAKE_DIRECTORY "${nlohmann_dir}")
if(NOT EXISTS "${nlohmann_dir}/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${nlohmann_dir}/nlohmann" SYMBOLIC)
endif()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE "${nlohmann_dir}")

add_library(miraq_core STATIC ${miraq_core_sources}
  src/platform/win/audio_fetch_winhttp.cpp
  src/platform/win/error_text_win.cpp
  src/platform/win/file_io_win.cpp
  src/platform/win/paths_win.cpp
  src/platform/win/url_parts.cpp
)
target_include_directories(miraq_core PUBLIC src)
target_link_libraries(miraq_core PUBLIC nlohmann_json winhttp crypt32 shell32 ole32)

# GoogleTest from Debian's sources, built for the target.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_CURRENT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

add_executable(atomic_write_child tests/store/atomic_write_child.cpp)
target_include_directories(atomic_write_child PRIVATE tests)
target_link_libraries(atomic_write_child PRIVATE miraq_core)

add_executable(miraq_core_tests
  tests/support/audio_bytes.cpp
  tests/support/test_env.cpp
  tests/support/win/http_server_remote_win.cpp
  tests/support/win/test_env_win.cpp
  tests/bridge/dispatch_test.cpp
  tests/commands/app_json_commands_test.cpp
  tests/commands/download_command_test.cpp
  tests/commands/surah_commands_test.cpp
  tests/commands/text_pack_commands_test.cpp
  tests/store/atomic_file_test.cpp
  tests/store/win/atomic_file_crash_win_test.cpp
)
target_include_directories(miraq_core_tests PRIVATE tests)
target_compile_definitions(miraq_core_tests PRIVATE MIRAQ_REPO_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(miraq_core_tests PRIVATE miraq_core gtest_main advapi32 ws2_32)
add_dependencies(miraq_core_tests atomic_write_child)

# --- The shell and the executable -----------------------------------------------------------------
# The native build made the generated sources (origins, packed front end) with its host tools.
set(MIRAQ_NATIVE_GENERATED_DIR "${PROJECT_SOURCE_DIR}/build/host/generated" CACHE PATH
    "the native build's generated sources")
set(MIRAQ_WIN_SOURCES_DIR "${CMAKE_BINARY_DIR}/sources" CACHE PATH
    "Debian sources unpacked by tools/fetch-win-sources.sh")
set(MIRAQ_SITE_DIR "${PROJECT_SOURCE_DIR}/build/site" CACHE PATH "the front end's built site")

# Brotli's decoder from Debian's source package, as C for the target.
enable_language(C)
set(brotli_dir "${MIRAQ_WIN_SOURCES_DIR}/brotli/c")
file(GLOB brotli_sources CONFIGURE_DEPENDS "${brotli_dir}/common/*.c" "${brotli_dir}/dec/*.c")
add_library(brotli_decoder STATIC ${brotli_sources})
target_include_directories(brotli_decoder PUBLIC "${brotli_dir}/include")
target_compile_options(brotli_decoder PRIVATE -w)  # its code, its warnings

add_library(miraq_shell STATIC
  src/app/context.cpp
  src/app/csp.cpp
  "${MIRAQ_NATIVE_GENERATED_DIR}/build_origins.cpp"
  src/assets/asset_server.cpp
  src/shell/bridge_guard.cpp
  src/shell/bridge_reply.cpp
  src/shell/bridge_script.cpp
  src/shell/download_destination.cpp
  src/shell/page_recovery.cpp
  src/platform/win/secure_random_win.cpp
)
target_link_libraries(miraq_shell PUBLIC miraq_core brotli_decoder bcrypt)

add_library(miraq_platform_win STATIC
  src/platform/win/app_origin.cpp
  src/platform/win/bridge_message.cpp
  src/platform/win/bridge_script_win.cpp
  src/platform/win/main_window_win.cpp
  src/platform/win/page_process.cpp
  src/platform/win/post_to_ui_win.cpp
  src/platform/win/startup_thread_win.cpp
  src/platform/win/webview_host.cpp
  src/platform/win/webview_loader.cpp
  src/platform/win/webview_runtime.cpp
)
target_link_libraries(miraq_platform_win PUBLIC miraq_shell dwmapi advapi32 user32 shlwapi uuid)

set(MIRAQ_APP_ICON "${MIRAQ_SITE_DIR}/favicon.ico")
set(MIRAQ_MANIFEST "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/win/miraq.exe.manifest")
configure_file(src/platform/win/miraq.rc.in "${CMAKE_CURRENT_BINARY_DIR}/miraq.rc" @ONLY)
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/miraq.rc" PROPERTIES
  OBJECT_DEPENDS "${MIRAQ_APP_ICON};${MIRAQ_MANIFEST}")
enable_language(RC)
# WIN32: the GUI subsystem, no console window.
add_executable(miraq WIN32 src/main.cpp "${MIRAQ_NATIVE_GENERATED_DIR}/site_assets.cpp"
  "${CMAKE_CURRENT_BINARY_DIR}/miraq.rc")
target_link_libraries(miraq PRIVATE miraq_platform_win)
# The build folder's top, beside the tests' prefix: build/win/miraq.exe.
set_target_properties(miraq PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# A stand-in for the runtime's embedding library, for the loader's tests.
add_library(fake_webview_runtime SHARED tests/win/fake_webview_runtime.cpp)
target_include_directories(fake_webview_runtime PRIVATE src)
set_target_properties(fake_webview_runtime PROPERTIES PREFIX "")

add_executable(miraq_shell_tests
  tests/shell/bridge_guard_test.cpp
  tests/shell/page_recovery_test.cpp
  tests/win/app_origin_test.cpp
  tests/win/bridge_message_test.cpp
  tests/win/page_process_test.cpp
  tests/win/webview_loader_test.cpp
  tests/win/webview_runtime_test.cpp
)
target_include_directories(miraq_shell_tests PRIVATE tests)
target_link_libraries(miraq_shell_tests PRIVATE miraq_platform_win gtest_main)
add_dependencies(miraq_shell_tests fake_webview_runtime)

# Our WebView2 declarations against the official IDL, where the shared fixtures are beside the
# repository: widl turns the IDL (with Wine's IDL imports from libwine-dev) into C vtable structs.
# <repo>/../shared; from a linked worktree, the main checkout's sibling of that name.
set(webview2_idl "${PROJECT_SOURCE_DIR}/../shared/fixtures/webview2/webview2.idl")
execute_process(COMMAND git rev-parse --path-format=absolute --git-common-dir
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE git_common_dir
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT EXISTS "${webview2_idl}" AND git_common_dir)
  set(webview2_idl "${git_common_dir}/../../shared/fixtures/webview2/webview2.idl")
endif()
set(wine_idl_dir /usr/include/wine/wine/windows)
if(EXISTS "${webview2_idl}" AND EXISTS "${wine_idl_dir}/objidl.idl")
  set(webview2_header_dir "${CMAKE_CURRENT_BINARY_DIR}/official-webview2")
  file(MAKE_DIRECTORY "${webview2_header_dir}")
  add_custom_command(
    OUTPUT "${webview2_header_dir}/WebView2.h"
    COMMAND x86_64-w64-mingw32-widl -h -o "${webview2_header_dir}/WebView2.h"
            -I "${wine_idl_dir}" "${webview2_idl}"
    DEPENDS "${webview2_idl}"
    COMMENT "Compiling the official WebView2 IDL for the declaration check"
    VERBATIM)
  add_executable(miraq_webview2_abi_tests tests/win/webview2_abi_test.cpp
    "${webview2_header_dir}/WebView2.h")
  target_include_directories(miraq_webview2_abi_tests PRIVATE src "${webview2_header_dir}")
  target_compile_definitions(miraq_webview2_abi_tests PRIVATE CINTERFACE)
  target_link_libraries(miraq_webview2_abi_tests PRIVATE gtest_main ole32)
endif()
