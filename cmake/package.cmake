# The Debian package of the programs, their data files and manual pages (cpack -G DEB).

# The package installs under the prefix the programs were configured for, so the data folder
# compiled into them is the one the package fills; `make package` configures /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qvn)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "qvn maintainers <qvn@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven scientific worksheet calculator for the terminal")
set(CPACK_PACKAGE_DESCRIPTION "qvn keeps a worksheet of formulas, custom functions and variables, \
recomputes every dependent value after each entry, solves, differentiates, integrates and \
plots. qvn-batch runs the same engine on a script without a terminal.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime dependencies come from the libraries the programs are linked with, so a library
# added to the build is declared without being named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
