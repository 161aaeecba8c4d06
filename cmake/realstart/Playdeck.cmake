# Playdeck's real start: a published folder with a menu page of three
# buttons, started on its path as the main program's test run does.
file(COPY "${SOURCE_DIR}/playdeck/app/tests/data/Published" DESTINATION "${HOME}")
