# pe_reader_test reads the MinGW-built stub and installers signed by osslsigncode.
quillon_test_uses_real_installers(pe_reader_test)
