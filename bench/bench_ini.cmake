# INI load against inih (plain parse) and its INIReader (parse into a map).
pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
pkg_check_modules(INIREADER REQUIRED IMPORTED_TARGET INIReader)
brixo_add_bench(ini SOURCES bench_ini.cpp LIBS brixo_platform PkgConfig::INIREADER PkgConfig::INIH)
