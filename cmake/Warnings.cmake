# Project-wide warning flags, applied per target so that third-party headers stay quiet.
function(quorrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion)
  if(QUORRIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
