zorbel_e2e_test(e2e_startup test_startup.sh)
zorbel_e2e_test(e2e_links test_links.sh)
