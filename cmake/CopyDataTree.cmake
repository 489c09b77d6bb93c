# Run as a script: copies the folder SOURCE's contents into DESTINATION,
# keeping links as links and leaving files the program wrote there alone.
file(MAKE_DIRECTORY "${DESTINATION}")
file(COPY "${SOURCE}/" DESTINATION "${DESTINATION}")
