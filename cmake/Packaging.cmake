# The Debian package: ./scripts/package.sh -> build/stokdepo_<version>_amd64.deb. It holds what
# `cmake --install` puts under /usr: the programs and their program folder /usr/lib/stokdepo (unit
# list, example reports, layouts), the commands in /usr/bin, the desktop entry, icon and manual page.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "stokdepo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "StokDepo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stock and store room books of a public institution")
set(CPACK_PACKAGE_DESCRIPTION
    "StokDepo keeps the stock books (taşınır mal kayıtları) of a Turkish public institution's store rooms: stock cards, entry, exit and request vouchers, first-in-first-out lot costing, official reports, backups and the year-end rollover, on SQLite or PostgreSQL.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "amd64")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "StokDepo <stokdepo@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the programs link are found by dpkg-shlibdeps; what they load at run time is named here:
# the SQL drivers, the platform plugins, the font of printed pages, Qt's Turkish texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, fonts-dejavu-core, qt6-translations-l10n")
# Backups of books on PostgreSQL run pg_dump and pg_restore.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client-15")
include(CPack)
