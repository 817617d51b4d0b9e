# cmake -DOUTPUT=<file> -P BuildDate.cmake
# Writes the day of the build into a header, rewriting it only when the day has changed so that a
# build on the same day compiles nothing again. string(TIMESTAMP) follows SOURCE_DATE_EPOCH.
string(TIMESTAMP today "%Y-%m-%d" UTC)
set(text "#pragma once\n#define STOKDEPO_BUILD_DATE \"${today}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUTPUT}" "${text}")
endif()
