# Hardened optimised builds: the program parses database files a user brings from anywhere, so
# a Release or RelWithDebInfo build compiles and links with Debian's hardening flags (stack
# protector, fortified libc calls, format checks, read-only relocations bound at start-up,
# position-independent executables, stack-clash and control-flow protection).
#
# Where dpkg-buildflags exists its flags are taken (DEB_BUILD_MAINT_OPTIONS=hardening=+all), less
# its optimisation, debug and path-mapping options, which the build type decides; what it lacks
# of the set below is added. Without it the set below is used as written. The browser edition is
# compiled by its own commands and keeps its flags. Sanitizer and fuzz builds keep everything but
# _FORTIFY_SOURCE, whose checked libc calls AddressSanitizer does not intercept.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

option(KESTRIX_HARDEN "Compile and link Release and RelWithDebInfo builds with hardening flags" ON)

# Executables are position-independent in every build type (Debian's compilers default to it).
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# For the package test: whether this build's binaries carry the flags (a single-configuration
# build), and whether _FORTIFY_SOURCE is among them.
string(TOUPPER "${CMAKE_BUILD_TYPE}" kestrix_build_type)
if(KESTRIX_HARDEN AND kestrix_build_type MATCHES "^(RELEASE|RELWITHDEBINFO)$")
    set(KESTRIX_HARDENED ON)
else()
    set(KESTRIX_HARDENED OFF)
endif()
if(KESTRIX_HARDENED AND NOT (KESTRIX_SANITIZE OR KESTRIX_FUZZ))
    set(KESTRIX_FORTIFIED ON)
else()
    set(KESTRIX_FORTIFIED OFF)
endif()

if(NOT KESTRIX_HARDEN)
    return()
endif()

set(kestrix_harden_written_cpp -D_FORTIFY_SOURCE=2)
set(kestrix_harden_written_compile -fstack-protector-strong -Wformat -Werror=format-security)
# Newer than Debian 12's dpkg-buildflags; used where the compiler knows them.
set(kestrix_harden_written_newer -fstack-clash-protection -fcf-protection)
set(kestrix_harden_written_link -Wl,-z,relro -Wl,-z,now)

find_program(KESTRIX_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(KESTRIX_DPKG_BUILDFLAGS)

# kestrix_buildflags(OUT NAME): dpkg-buildflags' NAME as a list, less what the build type decides.
function(kestrix_buildflags out name)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${KESTRIX_DPKG_BUILDFLAGS} --get ${name}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${name} failed (${status})")
    endif()
    separate_arguments(value UNIX_COMMAND "${value}")
    list(FILTER value EXCLUDE REGEX "^-(g.*|O.*|f(file|debug|macro)-prefix-map=.*)$")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

if(KESTRIX_DPKG_BUILDFLAGS)
    kestrix_buildflags(kestrix_harden_cpp CPPFLAGS)
    kestrix_buildflags(kestrix_harden_c CFLAGS)
    kestrix_buildflags(kestrix_harden_cxx CXXFLAGS)
    kestrix_buildflags(kestrix_harden_link LDFLAGS)
    set(kestrix_harden_source "dpkg-buildflags")
else()
    set(kestrix_harden_cpp ${kestrix_harden_written_cpp})
    set(kestrix_harden_c ${kestrix_harden_written_compile})
    set(kestrix_harden_cxx ${kestrix_harden_written_compile})
    set(kestrix_harden_link ${kestrix_harden_written_link})
    set(kestrix_harden_source "the flags written in tools/hardening.cmake")
endif()

# What an older dpkg-buildflags lacks (Debian 12 has no stack-clash or control-flow protection
# among its hardening flags), where the compiler knows it.
foreach(flag IN LISTS kestrix_harden_written_newer)
    string(MAKE_C_IDENTIFIER "KESTRIX_CXX_HAS${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    foreach(lang c cxx)
        if(${known} AND NOT flag IN_LIST kestrix_harden_${lang})
            list(APPEND kestrix_harden_${lang} ${flag})
        endif()
    endforeach()
endforeach()
foreach(flag IN LISTS kestrix_harden_written_link)
    if(NOT flag IN_LIST kestrix_harden_link)
        list(APPEND kestrix_harden_link ${flag})
    endif()
endforeach()
if(NOT kestrix_harden_cpp MATCHES "-D_FORTIFY_SOURCE=")
    list(APPEND kestrix_harden_cpp ${kestrix_harden_written_cpp})
endif()

if(KESTRIX_SANITIZE OR KESTRIX_FUZZ)
    list(FILTER kestrix_harden_cpp EXCLUDE REGEX "^-D_FORTIFY_SOURCE=")
endif()

set(kestrix_optimised "$<CONFIG:Release,RelWithDebInfo>")
add_compile_options(
    "$<$<AND:${kestrix_optimised},$<COMPILE_LANGUAGE:C,CXX>>:${kestrix_harden_cpp}>"
    "$<$<AND:${kestrix_optimised},$<COMPILE_LANGUAGE:C>>:${kestrix_harden_c}>"
    "$<$<AND:${kestrix_optimised},$<COMPILE_LANGUAGE:CXX>>:${kestrix_harden_cxx}>")
add_link_options("$<${kestrix_optimised}:${kestrix_harden_link}>")

list(JOIN kestrix_harden_cpp " " cpp)
list(JOIN kestrix_harden_cxx " " cxx)
list(JOIN kestrix_harden_link " " link)
message(STATUS "Hardening (Release, RelWithDebInfo; from ${kestrix_harden_source}): "
               "${cpp} ${cxx} ${link}")
