# Compiler settings every target of the project links to.
add_library(dqx_build_settings INTERFACE)
target_compile_features(dqx_build_settings INTERFACE cxx_std_20)
target_compile_options(dqx_build_settings INTERFACE
  -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${DQX_WERROR}>:-Werror>)
target_compile_definitions(dqx_build_settings INTERFACE
  QT_NO_CAST_TO_ASCII
  QT_RESTRICTED_CAST_FROM_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_BEFORE=0x060400)
target_include_directories(dqx_build_settings INTERFACE ${PROJECT_SOURCE_DIR}/src)

# AddressSanitizer and UndefinedBehaviorSanitizer over every target; any undefined behaviour ends the
# program, so a test that reaches it fails.
option(DQX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(DQX_SANITIZE)
  set(dqx_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(dqx_build_settings INTERFACE ${dqx_sanitize_flags})
  target_link_options(dqx_build_settings INTERFACE ${dqx_sanitize_flags})
  # Leaks inside the system's font and graphics libraries are theirs, not the program's.
  set(dqx_sanitize_environment
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# dqx_add_library(NAME SOURCES ... LIBS ...): a static library of the project.
function(dqx_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC dqx_build_settings ${ARG_LIBS})
endfunction()

# dqx_add_test(NAME SOURCES ... LIBS ...): one Qt Test program registered with CTest.
function(dqx_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE dqx_build_settings Qt6::Test dqx_testsupport ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set(environment QT_QPA_PLATFORM=offscreen DQX_NO_OPEN=1 ${dqx_sanitize_environment})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${environment}"
    LABELS "${ARG_LABELS}"
    TIMEOUT 600)
endfunction()

# Adds each listed subdirectory that exists, so subsystems can land one by one.
function(dqx_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
