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
)
target_include_directories(miraq_core_tests PRIVATE tests)
target_compile_definitions(miraq_core_tests PRIVATE MIRAQ_REPO_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(miraq_core_tests PRIVATE miraq_core gtest_main advapi32 ws2_32)
