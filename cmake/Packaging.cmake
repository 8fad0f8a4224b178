# What `cmake --install` puts beside the program, and the Debian package made
# of it by CPack (scripts/package.sh). The version is the project's.
include(GNUInstallDirs)

# Installing, and so packaging, takes what is built and builds nothing: the
# package test packs the tree the tests ran on, scripts/package.sh builds just
# the targets the package holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(KYTE_PACKAGE_MAINTAINER "Kyte Practice developers <kyte-practice@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
# The date of the release named by the project's version, for the metainfo and
# the package's changelog.
set(KYTE_RELEASE_DATE "2026-12-13")

set(kyte_pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(kyte_pkg_out ${CMAKE_BINARY_DIR}/packaging)
set(kyte_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/kyte-practice)

# A program's manual page is help2man's of its own --help and --version, with
# the rest of the manual in packaging/PROGRAM.h2m, so the two say the same.
# The pages are Japanese, and help2man names their sections in the language of
# its locale: that locale is made here, since a system may have none.
find_program(KYTE_HELP2MAN help2man REQUIRED)
find_program(KYTE_LOCALEDEF localedef REQUIRED)
set(kyte_man_locales ${kyte_pkg_out}/locale)
add_custom_command(
  OUTPUT ${kyte_man_locales}/ja_JP.UTF-8/LC_CTYPE
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kyte_man_locales}
  COMMAND ${KYTE_LOCALEDEF} -i ja_JP -f UTF-8 ${kyte_man_locales}/ja_JP.UTF-8
  COMMENT "Making the Japanese locale of the manual pages"
  VERBATIM)
# The pages' date is the release's, whenever they are built.
execute_process(COMMAND date -u -d "${KYTE_RELEASE_DATE} 12:00" +%s OUTPUT_VARIABLE kyte_release_epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# kyte_manpage(PROGRAM [PROGRAM_ARGS words...] [HELP2MAN_ARGS words...])
function(kyte_manpage program)
  cmake_parse_arguments(M "" "" "PROGRAM_ARGS;HELP2MAN_ARGS" ${ARGN})
  set(page ${kyte_pkg_out}/${program}.1)
  list(JOIN M_PROGRAM_ARGS " " program_args)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${kyte_man_locales} SOURCE_DATE_EPOCH=${kyte_release_epoch}
            QT_QPA_PLATFORM=offscreen KYTE_MAN_PROGRAM=$<TARGET_FILE:${program}> "KYTE_MAN_ARGS=${program_args}"
            ${KYTE_HELP2MAN} --locale=ja_JP.UTF-8 --no-info "--source=Kyte Practice ${PROJECT_VERSION}"
            --include=${kyte_pkg_src}/${program}.h2m --output=${page} ${M_HELP2MAN_ARGS}
            ${CMAKE_SOURCE_DIR}/cmake/help-for-man.sh
    COMMAND gzip -n -9 -f -k ${page}
    DEPENDS ${program} ${kyte_pkg_src}/${program}.h2m ${CMAKE_SOURCE_DIR}/cmake/help-for-man.sh
            ${kyte_man_locales}/ja_JP.UTF-8/LC_CTYPE
    COMMENT "Writing the manual page of ${program} with help2man"
    VERBATIM)
  add_custom_target(${program}-manpage ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
kyte_manpage(kyte-practice PROGRAM_ARGS --lang=ja)
kyte_manpage(kyte-decoder-sim HELP2MAN_ARGS "--version-string=kyte-decoder-sim ${PROJECT_VERSION}")

configure_file(${kyte_pkg_src}/org.kytepractice.KytePractice.metainfo.xml.in
               ${kyte_pkg_out}/org.kytepractice.KytePractice.metainfo.xml @ONLY)
execute_process(COMMAND date -u -R -d "${KYTE_RELEASE_DATE} 12:00" OUTPUT_VARIABLE KYTE_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${kyte_pkg_src}/changelog.in ${kyte_pkg_out}/changelog @ONLY)
execute_process(COMMAND gzip -n -9 -f -k ${kyte_pkg_out}/changelog COMMAND_ERROR_IS_FATAL ANY)

install(FILES ${kyte_pkg_src}/kyte-practice.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${kyte_pkg_out}/org.kytepractice.KytePractice.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${kyte_pkg_src}/kyte-practice.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${kyte_pkg_src}/copyright ${kyte_pkg_out}/changelog.gz DESTINATION ${kyte_docdir})
# The unit names the program where this install puts it (/usr/bin from the
# package, /usr/local/bin from `sudo cmake --install build`), which is known
# only when installing.
install(CODE "
  set(KYTE_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${kyte_pkg_src}/kyte-practice.service.in\" \"${kyte_pkg_out}/kyte-practice.service\" @ONLY)
")
install(FILES ${kyte_pkg_out}/kyte-practice.service DESTINATION lib/systemd/user)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kyte-practice)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KYTE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program needs that is no library it links: the SQLite driver is a
# Qt plug-in, the voice and its dictionary are run as a program, the reports'
# fonts, and the plug-ins Qt Multimedia plays the voice through. The English
# voice, Flite, is a library the program links: the computed dependencies
# bring libflite1 (named here too, it would be listed twice).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, open-jtalk, open-jtalk-mecab-naist-jdic, hts-voice-nitech-jp-atr503-m001, fonts-ipafont-gothic, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good"
)
# Qt's own buttons and dialogs in Japanese; the characters of names the IPA
# fonts lack (𠮷).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "lap timing for RC car practice
Kyte Practice times radio-controlled cars on a practice track: a
transponder decoder at the timing line reports every passing over a
serial line, and the program turns the passings into lap times, totals,
runs and bests, stores them in SQLite, shows them live, announces them
in Japanese and prints the results.
.
It also times without a screen, as a systemd user service, and serves a
live view to riders' phones on the local network. kyte-decoder-sim is a
simulated decoder for trying it without one.")
include(CPack)
