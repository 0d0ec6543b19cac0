include(GoogleTest)
find_package(GTest REQUIRED)

# velnor_add_test(NAME source...): one GoogleTest executable linked to the
# core, its cases registered with CTest one by one.
function(velnor_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE velnor::core GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
endfunction()
