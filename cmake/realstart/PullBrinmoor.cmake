# Pull Brinmoor's real start: the main program's hand-off names an open
# project and a family file that turns out to be no database, so the wizard
# stays on its first page with the error shown.
set(project "${HOME}/Corvanta Projects/Family")
file(MAKE_DIRECTORY "${project}/Files")
set(family "${HOME}/Documents/smith.fdb")
file(WRITE "${family}" "not a database")
file(WRITE "$ENV{XDG_DATA_HOME}/Corvanta/Pull Brinmoor.knvl"
     "ProjectFolder &{${project}}&\r\ntheFile &{${family}}&\r\n")
