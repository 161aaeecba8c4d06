# Pull Raredo Tree Maker's real start: the main program's hand-off names an
# open project and a file that turns out to be no Raredo Tree Maker file, so
# the wizard analyses it by itself and stays on its first page with the
# error shown.
set(project "${HOME}/Corvanta Projects/Family")
file(MAKE_DIRECTORY "${project}/Files")
set(tree "${HOME}/Documents/smith.ftw")
file(WRITE "${tree}" "not a compound file")
file(WRITE "$ENV{XDG_DATA_HOME}/Corvanta/Pull Raredo Tree Maker.knvl"
     "ProjectFolder &{${project}}&\r\ntheFile &{${tree}}&\r\n")
