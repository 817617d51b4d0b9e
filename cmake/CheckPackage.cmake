# cmake -DBUILD_DIR=<build> -DOUT=<empty folder> -DVERSION=<version> -P CheckPackage.cmake
#
# Builds the Debian package from the build with CPack and checks it with dpkg-deb: its name, that
# it holds the programs, the program folder, the desktop entry, icon and manual page and nothing
# outside /usr, that it declares what the programs need at run time, and that the program unpacked
# from it starts.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND cpack -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
set(deb "${OUT}/stokdepo_${VERSION}_amd64.deb")
if(NOT result EQUAL 0 OR NOT EXISTS "${deb}")
  message(FATAL_ERROR "cpack made no ${deb} (${result}): ${said}")
endif()

execute_process(COMMAND dpkg-deb -c "${deb}" OUTPUT_VARIABLE contents RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed on ${deb}")
endif()
foreach(expected ./usr/bin/stokdepo ./usr/bin/stokdepo-admin ./usr/lib/stokdepo/stokdepo ./usr/lib/stokdepo/stokdepo-admin
        ./usr/lib/stokdepo/BIRIM.TXT ./usr/lib/stokdepo/rapor/1.html ./usr/lib/stokdepo/OzelRapor/
        ./usr/share/applications/stokdepo.desktop ./usr/share/icons/hicolor/scalable/apps/stokdepo.svg
        ./usr/share/man/man1/stokdepo-admin.1.gz)
  string(FIND "${contents}" " ${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${expected}:\n${contents}")
  endif()
endforeach()
string(REGEX MATCHALL " \\./[^ \n]*" paths "${contents}")
foreach(path ${paths})
  if(NOT path MATCHES "^ \\./(usr/.*)?$")
    message(FATAL_ERROR "the package installs outside /usr: ${path}")
  endif()
endforeach()

foreach(field Depends Recommends)
  execute_process(COMMAND dpkg-deb -f "${deb}" ${field} OUTPUT_VARIABLE ${field} OUTPUT_STRIP_TRAILING_WHITESPACE)
endforeach()
foreach(needed libqt6widgets6 libqt6printsupport6 libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins libsodium23 libsqlite3-0 libpq5
        libxlsxwriter libzip4 fonts-dejavu-core qt6-translations-l10n)
  string(FIND "${Depends}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Depends lacks ${needed}: ${Depends}")
  endif()
endforeach()
if(NOT Recommends MATCHES "postgresql-client")
  message(FATAL_ERROR "Recommends lacks postgresql-client: ${Recommends}")
endif()

# Unpacked into a throwaway root, the command on the PATH reaches its program folder and starts.
execute_process(COMMAND dpkg-deb -x "${deb}" "${OUT}/root" RESULT_VARIABLE result)
execute_process(COMMAND "${OUT}/root/usr/bin/stokdepo-admin" --version RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^stokdepo-admin ${VERSION} \\(derleme [0-9][0-9]\\.[0-9][0-9]\\.[0-9][0-9][0-9][0-9]\\)")
  message(FATAL_ERROR "the unpacked stokdepo-admin does not start (${result}): ${version}")
endif()
file(READ "${OUT}/root/usr/share/applications/stokdepo.desktop" desktop)
if(NOT desktop MATCHES "\nExec=stokdepo\n" OR NOT desktop MATCHES "\nIcon=stokdepo\n")
  message(FATAL_ERROR "the desktop entry does not start stokdepo with its icon")
endif()
file(REMOVE_RECURSE "${OUT}")
message(STATUS "Package checked: stokdepo_${VERSION}_amd64.deb")
