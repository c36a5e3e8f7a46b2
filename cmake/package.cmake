# The Debian package of the programs, their data files and manual pages (cpack -G DEB).

# The package installs under the prefix the programs were configured for, so the data folder
# compiled into them is the one the package fills; `make package` configures /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qvn)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The ".invalid" domain says that there is no address to write to yet; a packager who ships the
# package gives their own (-DQVN_MAINTAINER=...), as the changelog's trailer should then too.
set(QVN_MAINTAINER "qvn maintainers <maintainers@qvn.invalid>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${QVN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven scientific worksheet calculator for the terminal")
# One line of the control file each: Debian wants the extended description within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "qvn keeps a worksheet of formulas, custom functions and variables
and works out every dependent value again after each entry, whatever the order
of the lines. It solves a function for one of its arguments, differentiates
and integrates numerically, and plots up to four functions on the terminal or
into PNG, SVG and PDF files.
.
qvn-batch runs the same engine on a script without a terminal, for use in
pipelines.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime dependencies come from the libraries the programs are linked with, so a library
# added to the build is declared without being named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
