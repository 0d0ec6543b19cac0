# Fails when a file of a layer includes a project header from a layer above
# it, or when the core includes Qt, date/tz or the gazetteer. Run by CTest:
#   cmake -DSOURCE_DIR=<project> -P check_layers.cmake
# Each layer lists the folders its files may include from.
set(allowed_dates dates)
set(allowed_engine engine dates)
set(allowed_files files)
set(allowed_tables tables engine dates files)
set(allowed_formats formats tables engine dates files)
set(allowed_settings settings files)
# The modules' one sink type: plain C, of nothing else.
set(allowed_modules modules)
# Above the core, below the tool: the tz database and the gazetteer.
set(allowed_zones zones dates files)
set(allowed_places places)
# The calendar module: libical, and nothing of ours but its own interface
# and the modules' sink.
set(allowed_calendar_export calendar_export modules)
# The run of a table, below the command line and the window: never either
# of them. The two front ends stand side by side: the window includes
# nothing of the command line, nor the command line of the window.
set(below_run dates engine files tables formats settings modules zones places calendar_export)
set(allowed_run run ${below_run})
set(allowed_cli cli run ${below_run})
set(allowed_ui ui run ${below_run})

set(faults "")
foreach(layer dates engine files tables formats settings modules zones places calendar_export run cli ui)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/")
        list(FIND allowed_${layer} "${CMAKE_MATCH_1}" at)
        if(at EQUAL -1)
          file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
          string(APPEND faults "${where}: ${line}\n")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<(Q|date/|geonames|libical)" AND NOT layer MATCHES "^(zones|places|calendar_export|cli|ui)$")
        file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
        string(APPEND faults "${where}: ${line} (the core and the run are standard library only)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that point up a layer:\n${faults}")
endif()
