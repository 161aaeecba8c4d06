# Pull Folder's real start: the main program's hand-off names an open
# project and a folder of pictures to copy into it.
set(project "${HOME}/Corvanta Projects/Family")
file(MAKE_DIRECTORY "${project}/Files/FILES00000001")
file(WRITE "${project}/Files/FOLDERS.knvl"
     "!~{Folder\r\n\tname &{FILES00000001}&\r\n\ttitle &{Letters}&\r\n\tparent &{(root)}&\r\n"
     "\tdefault opened &{True}&\r\n\tfree &{False}&\r\nFolder}~!\r\n")
set(source "${HOME}/Pictures/Summer 2004")
file(WRITE "${source}/beach.jpg" "not really a picture")
file(WRITE "${source}/notes.txt" "Ten days by the sea.")
file(WRITE "${source}/Day two/boat.png" "not really a picture")
file(WRITE "$ENV{XDG_DATA_HOME}/Corvanta/Pull Folder.knvl"
     "ProjectFolder &{${project}}&\r\nFromFolder &{${source}}&\r\n")
