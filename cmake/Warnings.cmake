# Project-wide warning flags, applied per target so that third-party headers stay quiet.
function(quorrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion
                         # GCC 12 reports false -Wrestrict hits inside std::string concatenation.
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  if(QUORRIN_WERROR)
    # GCC 12's flow-based bounds warnings misfire on inlined std::vector code at -O2; they stay
    # visible as warnings (ASan checks the real bounds in the sanitizer build).
    target_compile_options(${target} PRIVATE -Werror
                           $<$<CXX_COMPILER_ID:GNU>:-Wno-error=array-bounds -Wno-error=stringop-overflow -Wno-error=stringop-overread>)
  endif()
endfunction()
