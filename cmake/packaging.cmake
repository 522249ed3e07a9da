# The project version, installation and the Debian package, for the korvane
# and korvane-tools programs.

target_compile_definitions(korvane-tools PRIVATE KORVANE_VERSION="${PROJECT_VERSION}")
