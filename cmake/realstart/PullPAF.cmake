# Pull PAF's real start: the main program's hand-off names an open project,
# so the wizard comes up on its first page, waiting for a database, where the
# closer ends it.
set(project "${HOME}/Corvanta Projects/Family")
file(MAKE_DIRECTORY "${project}/Files")
file(WRITE "$ENV{XDG_DATA_HOME}/Corvanta/Pull PAF.knvl" "ProjectFolder &{${project}}&\r\n")
