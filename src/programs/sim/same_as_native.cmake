# Run by the sim.same_as_native test of a cross build: the target's simulator (under the emulator)
# and the build machine's play the same seeds for the same days and must print the same lines and
# write the same day-by-day table and save, byte for byte (but the save's wall-clock time).
#   cmake -DNATIVE_SIM=... -DTARGET_SIM=... "-DEMULATOR=qemu-...;..." -DWORK_DIR=... -P same_as_native.cmake
file(REMOVE_RECURSE ${WORK_DIR})
foreach(seed 1 7 2027)
  foreach(side native target)
    if(side STREQUAL native)
      set(command ${NATIVE_SIM})
    else()
      set(command ${EMULATOR} ${TARGET_SIM})
    endif()
    set(dir ${WORK_DIR}/${seed}/${side})
    execute_process(COMMAND ${command} run --data-dir ${dir} --new --days 200 --strategy greedy --seed ${seed}
        --csv ${dir}/days.csv
      RESULT_VARIABLE rc OUTPUT_VARIABLE out_${side} ERROR_VARIABLE err TIMEOUT 300)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the ${side} simulator failed (${rc}) on seed ${seed}:\n${err}")
    endif()
    file(READ ${dir}/days.csv csv_${side})
    file(READ ${dir}/save.json save_${side})
    # The save's clock reading is the one thing that depends on when it ran.
    string(REGEX REPLACE "\"last_ts\": [0-9.e+-]+" "\"last_ts\": -" save_${side} "${save_${side}}")
  endforeach()
  foreach(what out csv save)
    if(NOT ${what}_native STREQUAL ${what}_target)
      message(FATAL_ERROR "seed ${seed}: the simulators' ${what} differ:\n--- native\n${${what}_native}\n--- target\n${${what}_target}")
    endif()
  endforeach()
  string(LENGTH "${csv_native}" size)
  message(STATUS "seed ${seed}, 200 days: the same output, table (${size} bytes) and save")
endforeach()
