# One interface target carries the language level, warnings and sanitizer flags for every target.
add_library(vokra_common_cfg INTERFACE)
target_compile_options(vokra_common_cfg INTERFACE -Wall -Wextra -Wpedantic)
if(VOKRA_WERROR)
  target_compile_options(vokra_common_cfg INTERFACE -Werror)
endif()
if(VOKRA_SANITIZE)
  target_compile_options(vokra_common_cfg INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(vokra_common_cfg INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(VOKRA_SANITIZE_THREAD)
  target_compile_options(vokra_common_cfg INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vokra_common_cfg INTERFACE -fsanitize=thread)
endif()
# Debian's hardening for every program: fortified libc calls where the optimiser allows them, and
# a read-only global offset table. Left out where sanitizers instrument the same calls.
if(NOT VOKRA_SANITIZE AND NOT VOKRA_SANITIZE_THREAD AND NOT VOKRA_FUZZ)
  target_compile_definitions(vokra_common_cfg INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_link_options(vokra_common_cfg INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
