# Checks of the URL build settings, at configure time: a bad value would build a program that
# can never reach its site.

# vokra_url_problem(url out): sets `out` to what is wrong with `url` as the root of a web site,
# or to "" when it will do: scheme http or https, a non-empty host, a path that ends in "/", and
# nothing that cannot stand in a C++ string or an XML text (blanks, quotes, backslashes, <, >, &).
function(vokra_url_problem url out)
  set(problem "")
  if(url MATCHES "[ \t\r\n\"\\\\<>&]")
    set(problem "it contains a blank, a quote, a backslash or one of < > &")
  elseif(NOT url MATCHES "^([A-Za-z][A-Za-z0-9+.-]*)://([^/?#]*)([^?#]*)")
    set(problem "it has no scheme: it must begin with https:// or http://")
  else()
    set(authority "${CMAKE_MATCH_2}")
    set(path "${CMAKE_MATCH_3}")
    string(TOLOWER "${CMAKE_MATCH_1}" scheme)
    string(REGEX REPLACE "^.*@" "" host "${authority}")
    if(NOT host MATCHES "^\\[")
      string(REGEX REPLACE ":[0-9]*$" "" host "${host}")
    endif()
    if(NOT scheme STREQUAL "https" AND NOT scheme STREQUAL "http")
      set(problem "its scheme is \"${scheme}\"; it must be https or http")
    elseif(host STREQUAL "")
      set(problem "its host is empty")
    elseif(NOT path MATCHES "/$")
      if(path STREQUAL "")
        set(problem "it has no path; the root of a site ends in \"/\", as in ${url}/")
      else()
        set(problem "its path \"${path}\" does not end in \"/\"")
      endif()
    endif()
  endif()
  set(${out} "${problem}" PARENT_SCOPE)
endfunction()

# vokra_check_url(VARIABLE): stops the configure step when the setting's value will not do.
function(vokra_check_url variable)
  vokra_url_problem("${${variable}}" problem)
  if(problem)
    message(FATAL_ERROR "${variable} is \"${${variable}}\", which cannot be used: ${problem}.\n"
                        "Give the root URL of the site, for example -D${variable}=https://example.org/")
  endif()
endfunction()
