# Runs a bounded libFuzzer campaign: cmake -DFUZZER=<program> -DCORPUS=<folder> -DSECONDS=<n>
# -P run_campaign.cmake. Without FUZZER it says that the campaign is skipped, which the test
# reports as skipped.
if(NOT FUZZER)
    message("libFuzzer campaign skipped: no clang++ with its fuzzing runtime was found")
    return()
endif()
file(MAKE_DIRECTORY ${CORPUS})
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=2048
            -print_final_stats=1 ${CORPUS}
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the libFuzzer campaign found a fault (exit ${rc})")
endif()
