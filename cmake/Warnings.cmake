# Project-wide warning flags, applied per target so that third-party headers stay quiet.
function(quorrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion
                         # GCC 12 reports false -Wrestrict hits inside std::string concatenation.
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  if(QUORRIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
