# The home page, driven through the real shell against the scripted service.
velira_add_test(test_home_page
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_home_page.cpp ${CMAKE_CURRENT_LIST_DIR}/home_fixture.h
  LIBS velira_shell velira_test_support)
target_include_directories(test_home_page PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

velira_add_test(test_home_widgets
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_home_widgets.cpp
  LIBS velira_screens_catalog)

# Screenshots of the home page for a visual review (not a test).
add_executable(home_shots ${CMAKE_CURRENT_LIST_DIR}/home_shots.cpp ${CMAKE_CURRENT_LIST_DIR}/home_fixture.h)
target_include_directories(home_shots PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(home_shots PRIVATE velira_common velira_shell velira_test_support Qt6::Test)

velira_add_test(test_home_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_home_rules.cpp ${PROJECT_SOURCE_DIR}/tests/support/gate.h
  LIBS velira_screens_catalog)
target_include_directories(test_home_rules PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
