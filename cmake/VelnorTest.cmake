include(GoogleTest)
find_package(GTest REQUIRED)

# velnor_add_test(NAME LIBRARY source...): one GoogleTest executable linked to
# one part of the core (velnor_engine, velnor_tables, velnor_settings or
# velnor_core), its cases registered with CTest one by one.
function(velnor_add_test name library)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${library} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
endfunction()
