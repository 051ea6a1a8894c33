/* Linked to libxlsxwriter and never installed: the package build hands it to dpkg-shlibdeps, so
   the dependency on the library the programs open when an .xlsx is written comes from the
   library's own shlibs, as a link's would, while no program loads it at start. */
#include <stdio.h>
#include <xlsxwriter.h>

int main(void) { return puts(lxw_version()) < 0; }
