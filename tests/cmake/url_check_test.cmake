# The URL checks of cmake/SiteUrl.cmake on a table of values, run with cmake -P.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/SiteUrl.cmake)

# Each case is a URL, "|", and a word that its problem must contain, or "-" for a URL that will do.
set(cases
  "https://dictionary.example/|-"
  "http://127.0.0.1:29811/|-"
  "https://user@example.org:8443/dict/|-"
  "HTTPS://example.org/|-"
  "https://[::1]:8080/|-"
  "https://слово.укр/|-"
  "https://example.org/?q=1|-"
  "example.org|scheme"
  "example.org/|scheme"
  "//example.org/|scheme"
  "ftp://example.org/|\"ftp\""
  "file:///srv/site/|\"file\""
  "http:///srv/site/|host"
  "https://:8080/|host"
  "https://user@/|host"
  "https://example.org|no path"
  "https://example.org/dict|\"/dict\""
  "https://example.org/dict?q=/|\"/dict\""
  "https://exa mple.org/|blank"
  "https://example.org/\"x\"/|quote"
  "https://example.org/a&b/|&"
  "|scheme")

foreach(case IN LISTS cases)
  string(FIND "${case}" "|" bar REVERSE)
  string(SUBSTRING "${case}" 0 ${bar} url)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${case}" ${after} -1 expected)
  vokra_url_problem("${url}" problem)
  if(expected STREQUAL "-")
    if(NOT problem STREQUAL "")
      message(SEND_ERROR "\"${url}\" should pass, but: ${problem}")
    endif()
  else()
    string(FIND "${problem}" "${expected}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "\"${url}\" should fail naming ${expected}, but the problem is \"${problem}\"")
    endif()
  endif()
endforeach()
