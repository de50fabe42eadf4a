#pragma once

#include <string>

namespace vokra::test {

// A result page of `entries` entries after the site's navigation, six rows each, every row with
// English; the rows of its first entries are the same whatever the number. `row_markup` is put
// in every row's tag, as a page that says more per row does, `head` in the page's head.
inline std::string long_result_page(int entries, const std::string& row_markup = "", const std::string& head = "") {
    std::string page = "<html><head>" + head + "</head><body><nav><a href=\"/\">Головна</a></nav><div id=\"content\">";
    for (int i = 0; i < entries; ++i) {
        const std::string n = std::to_string(i);
        page += "<h3>слово" + n + " n. word" + n + "</h3><ol>";
        for (int sense = 0; sense < 4; ++sense) {
            page += "<li" + row_markup + ">значення " + n + " (a <i>meaning</i> of word number " + n +
                    ") і приклад: the house number " + std::to_string(sense) +
                    " stands by the river, далі за мостом, where the old road turns to the hills</li>";
        }
        page += "</ol><p" + row_markup + ">word" + n + " &mdash; слово; <b>a long example sentence</b> в тексті</p>";
    }
    return page + "</div><footer>© 2024</footer></body></html>";
}

}  // namespace vokra::test
