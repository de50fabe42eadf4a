# The Debian package, built by CPack from the install rules (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vokra-ja)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_CONTACT "vokra-ja developers <vokra-ja@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ukrainian-Japanese dictionary window")
# The long description, in lines that fit an 80-column terminal.
set(CPACK_PACKAGE_DESCRIPTION [=[A dictionary for Japanese speakers who read Ukrainian. A word is looked up
on an online English-Ukrainian dictionary site, and the result page is shown
again with its Ukrainian as it is and its English translated into Japanese,
by the Google Cloud Translation API, the DeepL API or Google Translate's
key-less endpoint. Translations are cached, results can be corrected by
hand, and everything the window shows is Japanese.]=])
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vokra-ja_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VOKRA_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries' own dependencies do not bring: the window's fonts (Noto Sans, whose stress
# marks attach to their letters, then DejaVu, and Noto CJK for Japanese), Qt's Japanese texts, the
# certificates that https needs, the Ukrainian Hunspell dictionary of the word forms and espeak-ng's
# voice data (the libraries themselves come through shlibdeps).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-dejavu-core, fonts-noto-cjk, qt6-translations-l10n, ca-certificates, hunspell-uk, espeak-ng-data")
# Wayland sessions without it run the window through XWayland; the keys need a Secret Service.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
