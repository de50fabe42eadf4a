# The Japanese user guide installed with the package: the README's Japanese introduction and its
# part for users (from "## 使い方" up to "## For developers"), so that the two never differ.
#   cmake -DREADME=README.md -DOUT=README.ja.md -P user_guide.cmake
file(READ "${README}" text)
string(FIND "${text}" "ウクライナ語を読む日本語話者" intro_at)
string(FIND "${text}" "\n## 使い方\n" users_at)
string(FIND "${text}" "\n## For developers\n" developers_at)
if(intro_at EQUAL -1 OR users_at EQUAL -1 OR developers_at LESS users_at)
  message(FATAL_ERROR "${README} lacks its Japanese introduction or its part for users")
endif()
string(SUBSTRING "${text}" ${intro_at} -1 intro)
string(FIND "${intro}" "\n" intro_end)
string(SUBSTRING "${intro}" 0 ${intro_end} intro)
math(EXPR users_at "${users_at} + 1")
math(EXPR users_length "${developers_at} - ${users_at}")
string(SUBSTRING "${text}" ${users_at} ${users_length} users)
file(WRITE "${OUT}" "# vokra-ja（ウクライナ語→日本語辞典）\n\n${intro}\n\n${users}")
