# Installs the library into staging prefixes under several install layouts and checks what
# `pkg-config --cflags --libs zu` answers there, as another project would see it: each -I folder
# is the installed header folder, each -L folder holds libzu.so, and the example built with
# exactly those flags (and a run path to the -L folder) runs. The multiarch tree is then moved as
# a whole, and must still answer its own folders.
#
# Run as cmake -P with ZU_SOURCE_DIR, ZU_WORK_DIR, ZU_PKG_CONFIG, ZU_CXX and ZU_GENERATOR.

cmake_minimum_required(VERSION 3.25)
foreach(var IN ITEMS ZU_SOURCE_DIR ZU_WORK_DIR ZU_PKG_CONFIG ZU_CXX ZU_GENERATOR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

set(work "${ZU_WORK_DIR}")
set(build "${work}/build")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        string(REPLACE ";" " " cmd "${ARGN}")
        message(FATAL_ERROR "failed (${rc}): ${cmd}\n${out}\n${err}")
    endif()
endfunction()

# Configures the one build tree for a layout (the objects are built once; a new layout only
# rewrites the install rules) and installs it under the given prefix.
function(install_layout libdir includedir configured_prefix prefix)
    run("${CMAKE_COMMAND}" -S "${ZU_SOURCE_DIR}" -B "${build}" -G "${ZU_GENERATOR}"
        -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_COMPILER=${ZU_CXX}"
        -DZU_BUILD_TESTS=OFF -DZU_BUILD_BENCHMARKS=OFF -DZU_BUILD_EXAMPLES=OFF
        "-DCMAKE_INSTALL_PREFIX=${configured_prefix}"
        "-DCMAKE_INSTALL_LIBDIR=${libdir}" "-DCMAKE_INSTALL_INCLUDEDIR=${includedir}")
    run("${CMAKE_COMMAND}" --build "${build}" --parallel 8)
    run("${CMAKE_COMMAND}" --install "${build}" --prefix "${prefix}")
endfunction()

# Asks pkg-config through the folder of zu.pc alone and checks its answer against the folders
# expected, then builds and runs the example with that answer.
function(check_answer name pc_dir expected_include expected_lib)
    if(NOT EXISTS "${pc_dir}/zu.pc")
        message(FATAL_ERROR "${name}: no zu.pc in ${pc_dir}")
    endif()
    set(ENV{PKG_CONFIG_LIBDIR} "${pc_dir}")
    set(ENV{PKG_CONFIG_PATH} "")
    execute_process(COMMAND "${ZU_PKG_CONFIG}" --cflags --libs zu
        RESULT_VARIABLE rc OUTPUT_VARIABLE answer ERROR_VARIABLE err
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${name}: pkg-config failed: ${err}")
    endif()
    message(STATUS "${name}: ${answer}")
    separate_arguments(flags UNIX_COMMAND "${answer}")

    set(includes)
    set(libdirs)
    set(libs)
    foreach(flag IN LISTS flags)
        if(flag MATCHES "^-I(.+)$")
            list(APPEND includes "${CMAKE_MATCH_1}")
        elseif(flag MATCHES "^-L(.+)$")
            list(APPEND libdirs "${CMAKE_MATCH_1}")
        elseif(flag MATCHES "^-l(.+)$")
            list(APPEND libs "${CMAKE_MATCH_1}")
        else()
            message(FATAL_ERROR "${name}: unexpected flag '${flag}' in '${answer}'")
        endif()
    endforeach()
    if(NOT libs STREQUAL "zu")
        message(FATAL_ERROR "${name}: the libraries are '${libs}', not zu alone")
    endif()
    list(LENGTH includes n_includes)
    list(LENGTH libdirs n_libdirs)
    if(NOT n_includes EQUAL 1 OR NOT n_libdirs EQUAL 1)
        message(FATAL_ERROR "${name}: expected one -I and one -L folder in '${answer}'")
    endif()

    file(REAL_PATH "${includes}" include_dir)
    file(REAL_PATH "${expected_include}" want_include)
    if(NOT IS_DIRECTORY "${include_dir}" OR NOT EXISTS "${include_dir}/ZuPoint3d.h")
        message(FATAL_ERROR "${name}: -I${includes} is no folder of the headers")
    endif()
    if(NOT include_dir STREQUAL want_include)
        message(FATAL_ERROR "${name}: -I names ${include_dir}, the headers are in ${want_include}")
    endif()
    file(REAL_PATH "${libdirs}" lib_dir)
    file(REAL_PATH "${expected_lib}" want_lib)
    if(NOT IS_DIRECTORY "${lib_dir}" OR NOT EXISTS "${lib_dir}/libzu.so")
        message(FATAL_ERROR "${name}: -L${libdirs} holds no libzu.so")
    endif()
    if(NOT lib_dir STREQUAL want_lib)
        message(FATAL_ERROR "${name}: -L names ${lib_dir}, the library is in ${want_lib}")
    endif()

    set(program "${work}/${name}-example")
    run("${ZU_CXX}" -std=c++17 "${ZU_SOURCE_DIR}/examples/example.cpp" ${flags}
        "-Wl,-rpath,${libdirs}" -o "${program}")
    run("${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH "${program}")
endfunction()

# Multiarch libdir under the prefix: the folders are found from the file's own place.
set(stage "${work}/multiarch")
install_layout(lib/x86_64-linux-gnu include /usr "${stage}")
check_answer(multiarch "${stage}/lib/x86_64-linux-gnu/pkgconfig"
    "${stage}/include/zu" "${stage}/lib/x86_64-linux-gnu")
file(RENAME "${stage}" "${work}/moved")
check_answer(moved "${work}/moved/lib/x86_64-linux-gnu/pkgconfig"
    "${work}/moved/include/zu" "${work}/moved/lib/x86_64-linux-gnu")

# Both folders absolute: named as given, whatever the prefix.
set(abs "${work}/absolute")
install_layout("${abs}/lib64" "${abs}/headers" /usr "${work}/absolute-prefix")
check_answer(absolute "${abs}/lib64/pkgconfig" "${abs}/headers/zu" "${abs}/lib64")

# An absolute libdir with a relative includedir: the headers go under the prefix given at
# install time, not the configured one.
set(mixed "${work}/mixed")
install_layout("${mixed}/lib" include "${mixed}/configured" "${mixed}/installed")
check_answer(absolute-libdir "${mixed}/lib/pkgconfig" "${mixed}/installed/include/zu" "${mixed}/lib")

# A relative libdir with an absolute includedir.
set(split "${work}/split")
install_layout(lib64 "${split}/headers" /usr "${split}/stage")
check_answer(absolute-includedir "${split}/stage/lib64/pkgconfig" "${split}/headers/zu"
    "${split}/stage/lib64")

# Everything held: the staged trees go (a failure leaves them for a look).
file(REMOVE_RECURSE "${work}")
