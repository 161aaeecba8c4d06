# Pull Raredo Tree Maker's real start: the main program's hand-off names an
# open project and a small Raredo Tree Maker file (made by the tests' file
# writer), so the wizard analyses it by itself and moves on to the import
# options, where the closer ends it.
set(project "${HOME}/Corvanta Projects/Family")
file(MAKE_DIRECTORY "${project}/Files" "${HOME}/Documents")
file(COPY "${SOURCE_DIR}/importers/ftm/tests/data/family.ftw" DESTINATION "${HOME}/Documents")
set(tree "${HOME}/Documents/family.ftw")
file(WRITE "$ENV{XDG_DATA_HOME}/Corvanta/Pull Raredo Tree Maker.knvl"
     "ProjectFolder &{${project}}&\r\ntheFile &{${tree}}&\r\n")
