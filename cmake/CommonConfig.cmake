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
