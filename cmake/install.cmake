# `cmake --install` and `cpack -G DEB`: the programs, their manual pages, the
# setup guides and the demo BBS directory under the prefix.
include(GNUInstallDirs)

foreach(program almsdoor almsedit almsconv)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/setup FILES_MATCHING PATTERN "*.md")
# A BBS directory to copy and start from; the door works in its current
# directory, so nothing is run from here.
install(DIRECTORY demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/almsgate/demo)

set(CPACK_PACKAGE_NAME almsgate)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Almsgate maintainers <almsgate@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "BBS door that collects donation pledges, with its sysop utility")
set(CPACK_PACKAGE_DESCRIPTION "almsdoor is a BBS door that walks a caller through a donation pledge
 over telnet, a serial line or a BBS's pseudo-terminal, records it in donor.dat
 and prints thank-you letters. almsedit is the sysop's donor-file utility and
 almsconv converts donor files of the previous layout.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Library dependencies are read from the binaries with dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
