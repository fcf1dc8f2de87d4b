zorbel_e2e_test(e2e_startup test_startup.sh)
