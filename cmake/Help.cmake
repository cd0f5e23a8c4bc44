# Help\Kestrum.chm in the stage folder, compiled by chmcmd (Free Pascal's
# utilities) from the pages in help/, once a check has found every page that
# the contents name. The pages read as they are in a browser too.
#   KESTRUM_HELP_FILE  the compiled file, for the tests

set(KESTRUM_HELP_SOURCE ${PROJECT_SOURCE_DIR}/help)
set(KESTRUM_HELP_CHECK ${PROJECT_SOURCE_DIR}/cmake/check-help-pages.sh)

# The check itself, shown once on small projects that break it.
if(NOT WIN32 AND KESTRUM_BUILD_TESTS)
  add_test(NAME help_page_check COMMAND bash ${KESTRUM_HELP_SOURCE}/tests/check_pages_test.sh ${KESTRUM_HELP_CHECK})
  set_tests_properties(help_page_check PROPERTIES TIMEOUT 60 LABELS native)
endif()

if(WIN32)
  find_program(KESTRUM_CHMCMD chmcmd)
  if(NOT KESTRUM_CHMCMD)
    message(FATAL_ERROR "chmcmd not found: scripts/install-deps.sh installs it (Debian package fp-utils)")
  endif()
  file(GLOB help_sources CONFIGURE_DEPENDS ${KESTRUM_HELP_SOURCE}/*.html ${KESTRUM_HELP_SOURCE}/*.css
       ${KESTRUM_HELP_SOURCE}/*.hhp ${KESTRUM_HELP_SOURCE}/*.hhc ${KESTRUM_HELP_SOURCE}/*.hhk)
  set(help_work ${CMAKE_BINARY_DIR}/help)
  # The list of sources as a file: a page removed changes no remaining
  # source, but it changes this list, so the help is built (and checked) anew.
  set(help_list ${help_work}/sources.txt)
  string(REPLACE ";" "\n" help_list_text "${help_sources}")
  file(CONFIGURE OUTPUT ${help_list} CONTENT "${help_list_text}\n")
  set(KESTRUM_HELP_FILE ${KESTRUM_STAGE_DIR}/Help/Kestrum.chm)
  # chmcmd writes into its current folder and reports a missing page by
  # leaving it out: the check runs first and fails the build instead.
  add_custom_command(OUTPUT ${KESTRUM_HELP_FILE}
    COMMAND bash ${KESTRUM_HELP_CHECK} ${KESTRUM_HELP_SOURCE}/Kestrum.hhp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${help_work} ${KESTRUM_STAGE_DIR}/Help
    COMMAND ${CMAKE_COMMAND} -E chdir ${help_work} ${KESTRUM_CHMCMD} ${KESTRUM_HELP_SOURCE}/Kestrum.hhp
    COMMAND ${CMAKE_COMMAND} -E copy ${help_work}/Kestrum.chm ${KESTRUM_HELP_FILE}
    # What the viewer's contents tree should hold, for the tests.
    COMMAND ${CMAKE_COMMAND} -E copy ${KESTRUM_HELP_SOURCE}/contents.hhc ${help_work}/contents.hhc
    DEPENDS ${help_sources} ${help_list} ${KESTRUM_HELP_CHECK}
    COMMENT "chmcmd: Help/Kestrum.chm"
    VERBATIM)
  add_custom_target(kestrum_help ALL DEPENDS ${KESTRUM_HELP_FILE})
  add_dependencies(shipped kestrum_help)
  set_property(GLOBAL APPEND PROPERTY KESTRUM_SHIPPED_FILES ${KESTRUM_HELP_FILE})

  if(KESTRUM_BUILD_TESTS)
    add_test(NAME help_file COMMAND bash ${KESTRUM_HELP_SOURCE}/tests/chm_test.sh ${KESTRUM_HELP_FILE} ${KESTRUM_HELP_SOURCE})
    set_tests_properties(help_file PROPERTIES TIMEOUT 60)
  endif()
endif()
