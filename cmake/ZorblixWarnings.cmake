# zorblix_target_warnings(target): the warning level every one of our own targets builds with.
function(zorblix_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ZORBLIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
