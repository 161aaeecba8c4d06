# Pull Brinmoor's real start with a damaged family file: the main program's
# hand-off names an open project and a Jet file whose catalog once crashed
# the database library, so the wizard stays on its first page with the error
# shown.
set(project "${HOME}/Corvanta Projects/Family")
file(MAKE_DIRECTORY "${project}/Files")
file(MAKE_DIRECTORY "${HOME}/Documents")
file(COPY_FILE "${SOURCE_DIR}/platform/jet/tests/data/damaged-catalog.fdb" "${HOME}/Documents/smith.fdb")
file(WRITE "$ENV{XDG_DATA_HOME}/Corvanta/Pull Brinmoor.knvl"
     "ProjectFolder &{${project}}&\r\ntheFile &{${HOME}/Documents/smith.fdb}&\r\n")
