# uninstall's real start: the product's per-user folders hold working files
# and one project of the user's, so the question about the projects comes.
file(WRITE "$ENV{XDG_DATA_HOME}/Corvanta/Temp/scratch.tmp" "scratch")
file(WRITE "$ENV{XDG_STATE_HOME}/Corvanta/Images/thumb.jpg" "thumbnail")
file(WRITE "$ENV{XDG_DATA_HOME}/Corvanta/Projects/KVP00001/project.knvl" "Project\r\n")
