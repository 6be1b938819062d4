# The Debian package, built by scripts/package (cpack -G DEB) from the normal build. It holds
# the files that "cmake --install" lays out, under /usr; the libraries it needs are found by
# dpkg-shlibdeps in the program itself, so the dependencies follow whatever it links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marktbogen)
set(CPACK_PACKAGE_VENDOR "Marktbogen-Entwickler")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The menu entry and the manual page take the installed paths from the install prefix: it
# must be /usr while the files go into the package's staging folder.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Marktbogen-Entwickler <maintainers@users.noreply.c-seed-509c64e6.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Liberation fonts are the metric twins of the fonts the printout is laid out for, and
# Qt's German translations make the file, font and print dialogs speak German; neither is
# a library that dpkg-shlibdeps could find.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-translations-l10n")
# A Debian control file has one description, in English; the German short description is
# the first line of its text, and the metainfo carries both for the software centres.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shopping lists in the order of the way through the shop")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Deutsch: Einkaufslisten in der Reihenfolge des Weges durch den Laden.
.
Marktbogen keeps a catalogue of articles for each shop. Every product group
carries a placement number that says where it lies on the way from the
entrance to the checkout, so the shopping list comes out in the order in
which the shop is walked through. Equal articles are counted together, the
total is worked out exactly in euros, and the list can be saved, printed in
the formats DIN A6, A5 and A4, or kept as a picture. The user interface is
German; an example shop and a help document come with it.")
include(CPack)
