# Pull Fennick's real start: the main program's hand-off names an open
# project; the program asks first for the Fennick database in the file
# dialog, where the closer ends it.
set(project "${HOME}/Corvanta Projects/Family")
file(MAKE_DIRECTORY "${project}/Files")
file(WRITE "$ENV{XDG_DATA_HOME}/Corvanta/Pull Fennick.knvl" "ProjectFolder &{${project}}&\r\n")
