# `cpack -G DEB` in the build folder makes the Debian package of what
# `cmake --install` installs. Library dependencies come from dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rerareraveded)
set(CPACK_PACKAGE_VENDOR PELVORN)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal monthly time sheet")
set(CPACK_PACKAGE_DESCRIPTION "Rerareraveded keeps a personal monthly time sheet with a German user interface.
For each day you type when you started and stopped, mark vacation, sick days
and days off, and note a ticket and a remark. The program works out the hours,
the pay with holiday, weekend, shift and night factors, the overtime with a
running account and the vacation left, and shows each month as a printable page
that you edit on screen. rerareraveded-cli reads the same documents without
a window.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${RERA_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RERA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${RERA_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(RERA_GUI)
  # German standard dialogs, and the faces of the page's default fonts.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation, fonts-wine")
endif()

include(CPack)
